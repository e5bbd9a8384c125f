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
    const ChatConnection& offered = *connection;
    waiting_.push(offered.client, std::move(connection));
    if (!std::exchange(isTaking_, true)) boost::asio::post(loop_, [this] { takeSome(); });
}

void FairFrames::takeSome() {
    ++events_;
    for (int count = 0; count < kFramesAtOnce && !waiting_.empty(); ++count) {
        const auto [next, connection] = waiting_.take();
        // Charged one a frame before its next is offered, which then waits behind the others charged alike; finished
        // only after, so that the next comes while this one is under way, not as a newcomer's would.
        waiting_.charge(next, 1);
        try {
            connection->takeFrame();
        } catch (...) {
            failedFrames().writeCaught("a chat frame failed");
        }
        waiting_.finish(next);
    }
    isTaking_ = !waiting_.empty();
    if (isTaking_) boost::asio::post(loop_, [this] { takeSome(); });
}

}  // namespace server::chat
