#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "core/ClientKey.h"

namespace server {

/// Runs the game's requests on one thread of its own, giving each address the same share of its time: the next
/// request is that of the address that has had the least of it while it had requests waiting, so that an address with
/// many requests waiting holds up another's by about one of its own, however many such addresses there are. Addresses
/// that have had as much take their turns one after another. The requests of one address keep their order.
class TurnsByAddress {
public:
    using Clock = std::chrono::steady_clock;

    /// `now` tells how long each request took.
    explicit TurnsByAddress(std::function<Clock::time_point()> now = Clock::now);
    /// Waits for the request under way; those still waiting are dropped.
    ~TurnsByAddress();
    TurnsByAddress(const TurnsByAddress&) = delete;
    TurnsByAddress& operator=(const TurnsByAddress&) = delete;

    void post(const ClientKey& client, std::function<void()> work);
    /// How many clients gone quiet have their standings kept.
    std::size_t remembered();

private:
    struct Client {
        std::deque<std::function<void()>> waiting;
        /// Where the client stands on the worker's time once its request under way, or its next, has run.
        Clock::duration standing{};
    };
    /// A client's standing, then the order in which it came to it, then the client.
    using Place = std::tuple<Clock::duration, std::uint64_t, std::string>;

    void run();
    void forgetThoseBehind();

    const std::function<Clock::time_point()> now_;
    std::mutex lock_;
    std::condition_variable arrived_;
    /// The clients with some requests waiting or one under way.
    std::map<std::string, Client> clients_;
    /// The clients with a request waiting and none under way, the next first.
    std::set<Place> next_;
    /// The standing of the request taken last: a client that comes starts there, so that time it was away earns it
    /// nothing.
    Clock::duration turn_{};
    /// Clients gone quiet that stand ahead of the turn: one that comes back at once takes up where it was, rather than
    /// go before those that kept waiting.
    std::map<std::string, Clock::duration> quiet_;
    std::size_t quietAfterForgetting_ = 0;
    /// The highest standing forgotten while ahead of the turn.
    Clock::duration floor_{};
    std::uint64_t arrivals_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace server
