#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "core/ClientKey.h"

namespace server {

/// Runs the game's requests on one thread of its own, giving each client the same share of its time, by network first
/// and by address within it: the networks with requests waiting share the worker's time, and each network's share is
/// shared by its addresses. The next request is that of the network that has had the least of the worker while it had
/// requests waiting, and within it that of its address that has had the least of the network's share. So a network
/// with many requests waiting, from however many of its addresses, holds up another's by about one of its own, and
/// clients that have had as much take their turns in the order they came. The requests of one address keep their
/// order.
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
    /// waited for the game's lock while the chat or the hashes held it.
    static Cost threadTime();

    /// `spent` tells, on the worker, how much of its time the requests have had so far.
    explicit GameTurns(std::function<Cost()> spent = threadTime);
    /// Waits for the request under way; those still waiting are dropped.
    ~GameTurns();
    GameTurns(const GameTurns&) = delete;
    GameTurns& operator=(const GameTurns&) = delete;

    void post(const ClientKey& client, std::function<void()> work);
    /// How many networks and addresses gone quiet have their standings kept.
    std::size_t remembered();

private:
    /// A standing, then the order in which the client came to it, then the client.
    using Place = std::tuple<Cost, std::uint64_t, std::string>;

    /// The standings of clients gone quiet while ahead of their turn, so that one that comes back at once takes up
    /// where it was rather than go before those that kept waiting; a bounded number of them.
    class Quiet {
    public:
        struct Kept {
            Cost standing{};
            /// For a network, where its addresses' turn stood; for an address, its network.
            Cost turn{};
            std::string network;
        };
        void keep(const std::string& client, Kept kept);
        std::optional<Kept> take(const std::string& client);
        const Kept* find(const std::string& client) const;
        /// Those that the turn has passed would start at the turn anyway, and go; so do those whose turn `turnOf` no
        /// longer knows. Past a bound, those least ahead of the turn go too: coming back, they lose at most a quantum.
        void forget(const std::function<std::optional<Cost>(const Kept&)>& turnOf);
        std::size_t size() const { return kept_.size(); }

    private:
        std::map<std::string, Kept> kept_;
        std::size_t afterForgetting_ = 0;
    };

    struct Address {
        std::deque<std::function<void()>> waiting;
        /// Where the address stands on its network's share once its request under way, or its next, has run.
        Cost standing{};
    };
    struct Network {
        /// The addresses with some requests waiting or one under way.
        std::map<std::string, Address> addresses;
        /// The addresses with a request waiting and none under way, the next first.
        std::set<Place> next;
        /// Where the network stands on the worker's time once its request under way, or its next, has run.
        Cost standing{};
        /// The standing of its address taken last: one that comes starts there.
        Cost turn{};
    };

    void run();

    const std::function<Cost()> spent_;
    std::mutex lock_;
    std::condition_variable arrived_;
    /// The networks with some requests waiting or one under way.
    std::map<std::string, Network> networks_;
    /// The networks with a request waiting and none under way, the next first.
    std::set<Place> next_;
    /// The standing of the network taken last: one that comes starts there, so that time it was away earns it nothing.
    Cost turn_{};
    Quiet quietNetworks_;
    Quiet quietAddresses_;
    std::uint64_t arrivals_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace server
