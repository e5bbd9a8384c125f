#include "chat/FairFrames.h"

#include <boost/asio/post.hpp>
#include <utility>

#include "chat/ChatConnection.h"
#include "core/FailureLog.h"

namespace server::chat {
namespace {

/// Frames that the room takes in one go, in their turns, before the loop's other handlers.
constexpr int kFramesAtOnce = 16;

}  // namespace

void FairFrames::offer(std::shared_ptr<ChatConnection> connection) {
    order_.arrive(connection->client);
    waiting_[connection->client.address].push_back(std::move(connection));
    if (!std::exchange(isTaking_, true)) boost::asio::post(loop_, [this] { takeSome(); });
}

void FairFrames::takeSome() {
    ++events_;
    for (int count = 0; count < kFramesAtOnce && !order_.empty(); ++count) {
        const Holder next = order_.take();
        const auto queue = waiting_.find(next.address);
        const std::shared_ptr<ChatConnection> connection = std::move(queue->second.front());
        queue->second.pop_front();
        if (queue->second.empty()) waiting_.erase(queue);
        // Charged one a frame before its next is offered, which then waits behind the others that stand alike.
        order_.charge(next, 1);
        order_.finish(next);
        try {
            connection->takeFrame();
        } catch (...) {
            failedFrames().writeCaught("a chat frame failed");
        }
    }
    isTaking_ = !order_.empty();
    if (isTaking_) boost::asio::post(loop_, [this] { takeSome(); });
}

}  // namespace server::chat
