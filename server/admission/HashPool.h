#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "admission/FairQueue.h"
#include "common/ClientKey.h"
#include "common/Shares.h"

namespace server {

/// The threads on which passwords are hashed, apart from those that answer requests, so that a crowd that logs in or
/// makes accounts holds up no other player. Only so much work may wait here, for a crowd would otherwise queue without
/// end, and one address may hold only a few places of it. The places are shared by networks and by addresses within
/// them: when they are full, a newcomer takes the place of the newest waiting hash of the network that holds the most
/// (of its address that holds the most), which is turned away; only when nobody holds more than his network would is
/// he turned away himself. The networks take the threads in turn, and within a network its addresses, so that another
/// waits for about one of a crowd's hashes rather than for all of them.
class HashPool {
public:
    using Work = std::function<void()>;

    /// A quarter of the processors, and 2 where that is no more than half of them, but never more than half, nor fewer
    /// than 1. The hashes are bound by memory more than by processor: with half of them they made hardly more accounts
    /// a second and held up the threads that answer everything else.
    static std::size_t defaultThreads(unsigned processors = std::thread::hardware_concurrency());

    /// At most `mostWaiting` in all and `mostEach` of one address wait or are under way.
    HashPool(std::size_t threads, std::size_t mostWaiting, std::size_t mostEach);
    /// As stop().
    ~HashPool();

    /// Runs the work of that client on one of the pool's threads; if it is turned away before it starts, to make room
    /// for another's or because the pool stops, `dropped` runs instead, on the thread that turns it away. False, and
    /// neither runs, while `mostEach` of the client's address are waiting or under way, while all places are taken and
    /// none may be given to him, or once stopped.
    bool submit(const ClientKey& client, Work work, Work dropped);
    /// Called by work under way on this thread, before it answers: its place is free from now on, so that the client's
    /// next request, sent as soon as the answer comes, finds it so. Else nothing.
    void giveBackPlace();
    /// Takes no more work, runs `dropped` of all that has not started, and returns once what has started is done.
    void stop();

private:
    struct Job {
        Work work;
        Work dropped;
        /// Later jobs have higher numbers.
        std::uint64_t number = 0;
    };
    using Turn = FairQueue<Job>::Turn;

    /// How long a thread waits for memory before it takes a job again, when it could not.
    static constexpr auto kRetry = std::chrono::milliseconds(10);

    void serve();
    /// Under the lock: the next job to start, the oldest of the client whose turn it is: of the networks that have had
    /// the fewest started since they last had none waiting or under way, and within it of its addresses; of those that
    /// have had as many, one that has just come, and else the one that came to it first.
    Turn next();
    /// Under the lock: the client's job waits in a place of its own, room made for it by turning away others' newest
    /// waiting hashes into `turnedAway`, which has room for one; false, with nothing left of it and nobody turned away,
    /// where it is refused or memory fails.
    bool take(const ClientKey& client, Work work, Work dropped, std::vector<Job>& turnedAway) noexcept;
    /// Under the lock: makes room for the client, turning away others' newest waiting hashes into `turnedAway`.
    bool makeRoom(const Shares::Entry& client, std::vector<Job>& turnedAway);
    /// Under the lock: the place of a job under way is free. Never fails.
    void finish(const Holder& client) noexcept;

    const std::size_t mostEach_;
    std::mutex lock_;
    std::condition_variable arrived_;
    /// The places waiting or under way, by network and address, and the waiting jobs as the pieces that may give way,
    /// the newest first.
    Shares places_;
    std::uint64_t jobsTaken_ = 0;
    /// Each start is charged one, for as long as its network, or address, has some waiting or under way.
    FairQueue<Job> waiting_{FairOrder::forgetting()};
    bool isStopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
