#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "admission/FairQueue.h"

namespace server::chat {

/// The room's work, on the chat's thread, in turns by network and address: a connection's whole frame, what the game
/// found for one, and the slices of a frame for many. So the chat's own time goes by network as the game's does. Each
/// turn is charged by the frames that it sends, so that a post costs its sender's network by its hearers and a refusal
/// by one: a crowd of a thousand connections of one network that post to the room holds up a player of another by
/// about one slice, not a post of each of them. A connection offers one frame at a time, and is not read meanwhile.
/// For the chat's thread alone.
class FairFrames {
public:
    /// Done in its client's turn: true if some of it is left, which then waits for a turn of the client's again.
    using Work = std::function<bool()>;
    /// Whether what is left of a work goes before the client's later work or after it.
    enum Left : bool { kFirst, kLast };

    explicit FairFrames(boost::asio::io_context& loop, std::uint64_t& events)
        : loop_(loop), events_(events), retry_(loop) {}

    /// Where memory fails, it throws and nothing has changed.
    void offer(const Holder& client, Work work, Left left = kFirst);
    /// A frame handed to a peer, which the turn under way is charged.
    void countSent() { ++sent_; }
    /// Nothing waits for its turn.
    bool isIdle() const { return waiting_.empty(); }

private:
    /// About a slice's worth of frames, then the loop's other handlers: the reads, the writes and the accepts.
    void takeSome();
    /// About a slice's worth of frames; false where a turn could not be taken for want of memory.
    bool takeSlice();
    /// Has the loop come back for the turns left: at once, or after a pause when memory has failed.
    void comeBack(bool isShort) noexcept;
    /// The rest of a work, where it cannot wait for its turn.
    static void finishAtOnce(const Work& work) noexcept;

    boost::asio::io_context& loop_;
    std::uint64_t& events_;
    struct Waiting {
        Work work;
        Left left;
    };

    /// How long the turns wait for memory before they are taken again, when one could not be.
    static constexpr auto kRetry = std::chrono::milliseconds(10);
    /// Where the wait for the timer is kept, so that waiting needs no memory.
    struct Slot {
        alignas(std::max_align_t) std::byte bytes[256];
        bool isTaken = false;
    };

    FairQueue<Waiting> waiting_{FairOrder::forgetting()};
    boost::asio::steady_timer retry_;
    Slot slot_;
    bool isTaking_ = false;
    /// Frames handed to peers so far.
    std::uint64_t sent_ = 0;
};

}  // namespace server::chat
