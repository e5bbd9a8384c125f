#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "admission/FairQueue.h"
#include "common/ClientKey.h"

namespace server {

/// Runs the game's requests on one thread of its own, giving each client the same share of its time in the fair order
/// (admission/FairOrder.h), by network first and by address within it: the networks with requests waiting share the
/// worker's time, and each network's share is shared by its addresses. The next request is that of the network that has
/// had the least of the worker while it had requests waiting, and within it that of its address that has had the least
/// of the network's share. So a network with many requests waiting, from however many of its addresses, holds up
/// another's by about one of its own, and clients that have had as much take their turns in the order they came. The
/// requests of one address keep their order.
class GameTurns {
public:
    /// Time of the worker.
    using Cost = std::chrono::nanoseconds;

    /// A client that comes back stands at most this far ahead of the turn, however long its last request took: the
    /// worker's time that the client has had beyond it is forgiven once it has nothing waiting, so that a player who
    /// asks again after a long request waits for about one request of each busy network, not for as long a time of
    /// each. Within it, one that comes back at once still takes up where it was, so that asking one request at a time
    /// earns little. A fifth of a millisecond is a fraction of what a config costs the worker (about 0.8 ms): behind
    /// 20 busy networks, a player who comes back waits for at most one request of each and 4 ms of their requests
    /// more.
    static constexpr Cost kQuantum = std::chrono::microseconds(200);

    /// The processor time that the calling thread has had. A request costs what the worker spent on it, not the time it
    /// waited for the game's lock while the hashes held it.
    static Cost threadTime();

    /// `spent` tells, on the worker, how much of its time the requests have had so far.
    explicit GameTurns(std::function<Cost()> spent = threadTime);
    /// Waits for the request under way; those still waiting are dropped.
    ~GameTurns();
    GameTurns(const GameTurns&) = delete;
    GameTurns& operator=(const GameTurns&) = delete;

    void post(const ClientKey& client, std::function<void()> work);
    /// How many networks and addresses gone quiet have what they were charged kept.
    std::size_t remembered();

private:
    /// How long the worker waits for memory before it takes a turn again, when it could not.
    static constexpr auto kRetry = std::chrono::milliseconds(10);

    void run();
    /// What `spent` tells, or nothing if it fails.
    Cost timeSpent() noexcept;

    const std::function<Cost()> spent_;
    std::mutex lock_;
    std::condition_variable arrived_;
    FairQueue<std::function<void()>> waiting_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace server
