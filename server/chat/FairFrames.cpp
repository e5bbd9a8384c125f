#include "chat/FairFrames.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <optional>
#include <utility>

#include "chat/ChatConnection.h"
#include "chat/Room.h"
#include "common/FailureLog.h"

namespace server::chat {
namespace {

/// Turns taken in one go, before the loop's other handlers, unless their frames come to a slice first.
constexpr int kTurnsAtOnce = 16;

}  // namespace

// The loop is asked first, so that where memory fails nothing has changed.
void FairFrames::offer(const Holder& client, Work work, Left left) {
    if (!isTaking_) {
        boost::asio::post(loop_, [this] { takeSome(); });
        isTaking_ = true;
    }
    waiting_.push(client, {std::move(work), left});
}

// A turn taken is always charged and finished, and what is left of it kept or done; where the loop cannot be asked to
// come back for the rest, the rest is taken at once.
void FairFrames::takeSome() {
    ++events_;
    for (;;) {
        takeSlice();
        isTaking_ = !waiting_.empty();
        if (!isTaking_) return;
        try {
            boost::asio::post(loop_, [this] { takeSome(); });
            return;
        } catch (...) {
            failedFrames().writeCaught("the chat's turns could not wait for the loop");
        }
    }
}

void FairFrames::takeSlice() {
    std::uint64_t spent = 0;
    for (int count = 0; count < kTurnsAtOnce && spent < kFramesInASlice && !waiting_.empty(); ++count) {
        std::optional<FairQueue<Waiting>::Turn> turn;
        try {
            turn = waiting_.take();
        } catch (...) {
            failedFrames().writeCaught("a chat frame's turn could not be taken");
            return;
        }
        auto& [next, work] = *turn;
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
            continue;
        }
        try {
            if (work.left == kFirst) {
                waiting_.finish(next, std::move(work));
            } else {
                // Pushed before it is finished, so that it comes back as one still holding something.
                waiting_.push(next, std::move(work));
                waiting_.finish(next);
            }
        } catch (...) {
            if (work.left == kLast) waiting_.finish(next);
            failedFrames().writeCaught("the rest of a chat frame could not wait for its turn");
            finishAtOnce(work.work);
        }
    }
}

void FairFrames::finishAtOnce(const Work& work) noexcept {
    try {
        while (work()) {
        }
    } catch (...) {
        failedFrames().writeCaught("a chat frame failed");
    }
}

}  // namespace server::chat
