#include "chat/FairFrames.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <utility>

#include "chat/ChatConnection.h"
#include "chat/Room.h"
#include "common/FailureLog.h"

namespace server::chat {
namespace {

/// Turns taken in one go, before the loop's other handlers, unless their frames come to a slice first.
constexpr int kTurnsAtOnce = 16;

}  // namespace

void FairFrames::offer(const Holder& client, Work work, Left left) {
    waiting_.push(client, {std::move(work), left});
    if (!std::exchange(isTaking_, true)) boost::asio::post(loop_, [this] { takeSome(); });
}

void FairFrames::takeSome() {
    ++events_;
    std::uint64_t spent = 0;
    for (int count = 0; count < kTurnsAtOnce && spent < kFramesInASlice && !waiting_.empty(); ++count) {
        auto [next, work] = waiting_.take();
        const std::uint64_t before = sent_;
        bool isLeft = false;
        try {
            isLeft = work.work();
        } catch (...) {
            failedFrames().writeCaught("a chat frame failed");
        }
        // A turn that sends nothing, as a frame that waits for the game, costs one. The client goes back into the
        // order after those charged alike, with what came meanwhile, as a connection's next frame: that came while the
        // turn was under way, so it does not go first as a newcomer's would.
        const std::uint64_t cost = std::max<std::uint64_t>(sent_ - before, 1);
        spent += cost;
        waiting_.charge(next, static_cast<FairOrder::Charge>(cost));
        if (!isLeft) {
            waiting_.finish(next);
        } else if (work.left == kFirst) {
            waiting_.finish(next, std::move(work));
        } else {
            // Pushed before it is finished, so that it comes back as one still holding something.
            waiting_.push(next, std::move(work));
            waiting_.finish(next);
        }
    }
    isTaking_ = !waiting_.empty();
    if (isTaking_) boost::asio::post(loop_, [this] { takeSome(); });
}

}  // namespace server::chat
