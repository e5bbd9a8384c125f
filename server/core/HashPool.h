#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

/// The threads on which passwords are hashed, apart from those that answer requests, so that a crowd that logs in or
/// makes accounts holds up no other player. Only so much work may wait here; beyond that it is turned away at once,
/// for a crowd would otherwise queue without end. Each client has a share of that room and no more, so that one who
/// sends many at once turns away only his own, and the clients take the threads in turn, so that another waits for
/// about one of his rather than for all of them.
class HashPool {
public:
    using Work = std::function<void()>;

    /// A quarter of the processors, and 2 where that is no more than half of them, but never more than half, nor fewer
    /// than 1. The hashes are bound by memory more than by processor: with half of them they made hardly more accounts
    /// a second and held up the threads that answer everything else.
    static std::size_t defaultThreads(unsigned processors = std::thread::hardware_concurrency());

    /// At most `mostWaiting` in all and `mostEach` of one client wait or are under way.
    HashPool(std::size_t threads, std::size_t mostWaiting, std::size_t mostEach);
    /// As stop().
    ~HashPool();

    /// Runs the work of that client on one of the pool's threads; if the pool stops before it starts, `dropped` runs
    /// instead, on the thread that stops it. False, and neither runs, while `mostWaiting` in all or `mostEach` of the
    /// client's are waiting or under way, or once stopped.
    bool submit(const std::string& client, Work work, Work dropped);
    /// Called by work under way on this thread, before it answers: its place is free from now on, so that the client's
    /// next request, sent as soon as the answer comes, finds it so. Else nothing.
    void giveBackPlace();
    /// Takes no more work, runs `dropped` of all that has not started, and returns once what has started is done.
    void stop();

private:
    struct Job {
        std::string client;
        Work work;
        Work dropped;
    };

    void serve();
    /// Under the lock.
    void finish(const std::string& client);

    const std::size_t mostWaiting_;
    const std::size_t mostEach_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Job> waiting_;
    /// Waiting or under way.
    std::size_t unfinished_ = 0;
    /// The same by client; only those with any.
    std::map<std::string, std::size_t> unfinishedOf_;
    /// How many of each client's have started since it last had none waiting or under way. The next to start is the
    /// first of the client with the fewest, so that a client with many waiting is served in turn with the others.
    std::map<std::string, std::size_t> startedOf_;
    bool isStopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
