#include "chat/Handback.h"

#include <boost/asio/post.hpp>

namespace server::chat {

void Handback::post(std::function<void()> then) {
    const std::lock_guard lock(lock_);
    if (loop_) boost::asio::post(*loop_, std::move(then));
}

void Handback::close() {
    const std::lock_guard lock(lock_);
    loop_ = nullptr;
}

}  // namespace server::chat
