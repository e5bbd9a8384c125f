#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

/// The threads on which passwords are hashed, apart from those that answer requests, so that a crowd that logs in or
/// makes accounts holds up no other player. Only so much work may wait here; beyond that it is turned away at once,
/// for a crowd would otherwise queue without end.
class HashPool {
public:
    using Work = std::function<void()>;

    /// A quarter of the processors, and at least 2. The hashes are bound by memory more than by processor: with half of
    /// them they made hardly more accounts a second and held up the threads that answer everything else.
    static std::size_t defaultThreads();

    HashPool(std::size_t threads, std::size_t mostWaiting);
    /// As stop().
    ~HashPool();

    /// Runs the work on one of the pool's threads; if the pool stops before it starts, `dropped` runs instead, on the
    /// thread that stops it. False, and neither runs, while `mostWaiting` are waiting or under way, or once stopped.
    bool submit(Work work, Work dropped);
    /// Takes no more work, runs `dropped` of all that has not started, and returns once what has started is done.
    void stop();

private:
    struct Job {
        Work work;
        Work dropped;
    };

    void serve();

    const std::size_t mostWaiting_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Job> waiting_;
    /// Waiting or under way.
    std::size_t unfinished_ = 0;
    bool isStopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
