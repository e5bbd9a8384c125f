#include "chat/FairFrames.h"

#include <algorithm>
#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/post.hpp>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "chat/ChatConnection.h"
#include "chat/Room.h"
#include "common/FailureLog.h"

namespace server::chat {
namespace {

/// Turns taken in one go, before the loop's other handlers, unless their frames come to a slice first.
constexpr int kTurnsAtOnce = 16;

/// Memory for the loop's wait from the slot, while it is free and large enough, else from the heap.
template <typename T, typename Slot>
struct SlotAllocator {
    using value_type = T;

    explicit SlotAllocator(Slot& slot) : slot(&slot) {}
    template <typename U>
    SlotAllocator(const SlotAllocator<U, Slot>& other) : slot(other.slot) {}

    T* allocate(std::size_t count) {
        if (!slot->isTaken && count * sizeof(T) <= sizeof(slot->bytes) && alignof(T) <= alignof(Slot)) {
            slot->isTaken = true;
            return reinterpret_cast<T*>(slot->bytes);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept {
        if (static_cast<void*>(memory) == static_cast<void*>(slot->bytes)) {
            slot->isTaken = false;
        } else {
            ::operator delete(memory);
        }
    }
    template <typename U>
    bool operator==(const SlotAllocator<U, Slot>& other) const {
        return slot == other.slot;
    }

    Slot* slot;
};

}  // namespace

// The loop is asked first, so that where memory fails nothing has changed.
void FairFrames::offer(const Holder& client, Work work, Left left) {
    if (!isTaking_) {
        boost::asio::post(loop_, [this] { takeSome(); });
        isTaking_ = true;
    }
    waiting_.push(client, {std::move(work), left});
}

// A turn taken is always charged and finished, and what is left of it kept or done.
void FairFrames::takeSome() {
    ++events_;
    const bool isShort = !takeSlice();
    isTaking_ = !waiting_.empty();
    if (isTaking_) comeBack(isShort);
}

// A turn that could not be taken for want of memory is taken again after a pause, as the worker's is, so that the
// chat's thread spins no core while memory stays short; the reads and writes go on meanwhile. The wait keeps its memory
// in the slot. Where the loop cannot be asked to come back at all, the thread waits the pause itself, and asks again.
void FairFrames::comeBack(bool isShort) noexcept {
    for (;;) {
        try {
            if (isShort) {
                retry_.expires_after(kRetry);
                retry_.async_wait(boost::asio::bind_allocator(SlotAllocator<std::byte, Slot>(slot_),
                                                              [this](boost::system::error_code error) {
                                                                  // Cancelled only as the chat ends.
                                                                  if (!error) takeSome();
                                                              }));
            } else {
                boost::asio::post(loop_, [this] { takeSome(); });
            }
            return;
        } catch (...) {
            failedFrames().writeCaught("the chat's turns could not wait for the loop");
        }
        std::this_thread::sleep_for(kRetry);
    }
}

bool FairFrames::takeSlice() {
    std::uint64_t spent = 0;
    for (int count = 0; count < kTurnsAtOnce && spent < kFramesInASlice && !waiting_.empty(); ++count) {
        std::optional<FairQueue<Waiting>::Turn> turn;
        try {
            turn = waiting_.take();
        } catch (...) {
            failedFrames().writeCaught("a chat frame's turn could not be taken");
            return false;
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
    return true;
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
