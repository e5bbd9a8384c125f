#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HeldTurns.h"
#include "ServerTest.h"
#include "http/TurnsByAddress.h"

namespace {

using namespace std::chrono_literals;

/// A client that is an address and a network of its own.
server::ClientKey key(const std::string& name) { return {name, name, name}; }

/// A server whose game a test can hold up, so that requests pile up in front of it.
class Turns : public ServerTest {
protected:
    Turns() : Turns(std::make_shared<HeldTurns>()) {}
    explicit Turns(std::shared_ptr<HeldTurns> held)
        : ServerTest([held](server::Options& options) {
              options.clock = [held, clock = options.clock] {
                  held->pass();
                  return clock();
              };
          }),
          held_(std::move(held)) {}

    /// While the game is held up, each of that many addresses asks for the config on that many connections at once,
    /// and then another address sends a heartbeat: how many of the crowd's answers came before the heartbeat's.
    int crowdAnsweredBeforeHeartbeat(int addresses, int connectionsEach) {
        given("starter");
        // Once checked, the password is remembered, so that every request below takes its turn at once.
        call("attack.refresh");
        held_->hold();
        auto first = std::async(std::launch::async, [this] {
            return fetch(server_.address(), gameQuery(account_, "attack.refresh"), {}, "127.0.0.9").status;
        });
        EXPECT_TRUE(held_->awaitHeldOne());

        std::atomic<int> answered = 0;
        std::vector<std::future<int>> crowd;
        for (int address = 1; address <= addresses; ++address) {
            for (int connection = 0; connection < connectionsEach; ++connection) {
                crowd.push_back(std::async(std::launch::async, [this, &answered, address] {
                    const HttpReply reply = fetch(server_.address(), gameQuery(account_, "config.get_config"), {},
                                                  "127.0.1." + std::to_string(address));
                    ++answered;
                    return reply.status;
                }));
            }
        }
        // Until the crowd's requests all wait for their turn.
        std::this_thread::sleep_for(500ms);
        auto heartbeat = std::async(std::launch::async, [this, &answered] {
            const HttpReply reply = fetch(server_.address(), gameQuery(account_, "attack.refresh"), {}, "127.0.0.2");
            EXPECT_EQ(reply.body["return_code"], 0);
            return answered.load();
        });
        std::this_thread::sleep_for(200ms);
        held_->letGo();

        const int before = heartbeat.get();
        EXPECT_EQ(first.get(), 200);
        for (auto& each : crowd) EXPECT_EQ(each.get(), 200);
        return before;
    }

    std::shared_ptr<HeldTurns> held_;
};

}  // namespace

// A crowd's requests take turns with another player's: one address's wait for the game grows with the addresses that
// have requests waiting, not with how many requests they have.
TEST_F(Turns, AnotherAddressWaitsForOneRequestOfEachAddressAhead) { EXPECT_LT(crowdAnsweredBeforeHeartbeat(1, 40), 8); }

TEST_F(Turns, AnotherAddressWaitsForOneRequestOfEachOfTwentyAddressesAhead) {
    EXPECT_LT(crowdAnsweredBeforeHeartbeat(20, 3), 30);
}

/// A request posted to the turns: its client is the first letter of its name. It is posted while the first request of
/// client "a" holds up the worker, or else by the request named `postedBy` as that one runs, and takes `cost` of the
/// worker's time.
struct Posted {
    std::string name;
    int cost = 0;
    std::string postedBy;
};

/// The order in which the requests ran, timed by a clock that only their costs move.
std::vector<std::string> ranInOrder(const std::vector<Posted>& posts) {
    std::atomic<int> clock = 0;
    std::vector<std::string> ran;
    std::latch done(static_cast<std::ptrdiff_t>(posts.size()));
    server::TurnsByAddress turns(
        [&clock] { return server::TurnsByAddress::Clock::time_point(std::chrono::milliseconds(clock.load())); });
    std::function<void(const Posted&)> post = [&](const Posted& request) {
        turns.post(key(request.name.substr(0, 1)), [&, request] {
            ran.push_back(request.name);
            for (const Posted& each : posts) {
                if (each.postedBy == request.name) post(each);
            }
            clock += request.cost;
            done.count_down();
        });
    };
    std::promise<void> started, letGo;
    turns.post(key("a"), [&] {
        started.set_value();
        letGo.get_future().wait();
    });
    started.get_future().wait();
    for (const Posted& each : posts) {
        if (each.postedBy.empty()) post(each);
    }
    letGo.set_value();
    done.wait();
    return ran;
}

// The order in which waiting requests run, with the client under way out of the order until its request is done.
TEST(TurnsByAddress, TakesOneOfEachClientInTurnAndKeepsEachOnesOrder) {
    EXPECT_EQ(ranInOrder({{"a1"}, {"a2"}, {"a3"}, {"b1"}, {"b2"}, {"c1"}}),
              (std::vector<std::string>{"b1", "c1", "a1", "b2", "a2", "a3"}));
}

// Turns follow the worker's time that each client has had while it waited: one that comes goes before those that have
// had more, rather than wait for one request of each, and one that comes back at once has not earned a place ahead.
TEST(TurnsByAddress, TheClientThatHasHadTheLeastOfTheWorkerGoesNext) {
    EXPECT_EQ(ranInOrder({{"b1", 10}, {"b2", 10}, {"c1", 10}, {"c2", 10}, {"d1", 10}, {"d2", 10}, {"p1", 1, "d1"}}),
              (std::vector<std::string>{"b1", "c1", "d1", "p1", "b2", "c2", "d2"}));
    EXPECT_EQ(
        ranInOrder(
            {{"q1", 30}, {"b1", 10}, {"b2", 10}, {"b3", 10}, {"c1", 10}, {"c2", 10}, {"c3", 10}, {"q2", 1, "b1"}}),
        (std::vector<std::string>{"q1", "b1", "c1", "b2", "c2", "b3", "c3", "q2"}));
}

// One request from each of a great many addresses keeps the turn where it is, so that every one of them stands ahead of
// it when it goes quiet: what is kept of them must still stay bounded.
TEST(TurnsByAddress, KeepsTheStandingsOfABoundedNumberOfQuietClients) {
    constexpr int kClients = 100'000;
    std::atomic<int> clock = 0;
    server::TurnsByAddress turns(
        [&clock] { return server::TurnsByAddress::Clock::time_point(std::chrono::milliseconds(++clock)); });
    std::latch done(kClients);
    for (int client = 0; client < kClients; ++client)
        turns.post(key(std::to_string(client)), [&] { done.count_down(); });
    done.wait();
    EXPECT_LE(turns.remembered(), 40'000u);
}
