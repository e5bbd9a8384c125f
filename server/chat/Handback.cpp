/*
 * Queues a frame's follow-up on the chat's loop, where it runs in the client's turn.
 */
#include "chat/Handback.h"

#include <boost/asio/post.hpp>

#include "chat/FairFrames.h"

namespace server::chat {

void Handback::post(const Holder& client, std::function<void()> then) {
    const std::lock_guard lock(lock_);
    if (!loop_) return;
    boost::asio::post(*loop_, [&frames = frames_, client, then = std::move(then)]() mutable {
        frames.offer(client, [then = std::move(then)] {
            then();
            return false;
        });
    });
}

// Takes post()'s lock, so once this returns nothing more is queued there.
void Handback::close() {
    const std::lock_guard lock(lock_);
    loop_ = nullptr;
}

}  // namespace server::chat
