#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "HeldTurns.h"
#include "ServerTest.h"
#include "admission/FairOrder.h"
#include "admission/FairQueue.h"
#include "admission/GameTurns.h"
#include "server-allocations/FailingNew.h"

namespace {

using namespace std::chrono_literals;

/// A client that is an address and a network of its own.
server::ClientKey key(const std::string& name) { return {name, name, name}; }

/// Whether `action` threw for want of memory, the nth allocation from its start on failing; and whether one failed.
struct Failing {
    bool threw = false, hasFailed = false;
};
template <typename Action>
Failing failingFrom(std::size_t nth, const Action& action) {
    Failing failing;
    failAllocation(nth);
    try {
        action();
    } catch (const std::bad_alloc&) {
        failing.threw = true;
    }
    failing.hasFailed = stopFailing();
    return failing;
}

/// What the queue serves, each item in its turn, until nothing waits.
std::vector<std::string> servedBy(server::FairQueue<std::string>& queue) {
    std::vector<std::string> served;
    while (!queue.empty()) {
        auto [holder, item] = queue.take();
        served.push_back(item);
        queue.charge(holder, 1);
        queue.finish(holder);
    }
    return served;
}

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
    /// and then another address sends a heartbeat: how many of the crowd's answers came before the heartbeat's. The
    /// crowd's addresses are each in a network of their own, or all in one.
    int crowdAnsweredBeforeHeartbeat(int addresses, int connectionsEach, bool inOneNetwork = false) {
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
                const std::string from =
                    inOneNetwork ? "127.0.1." + std::to_string(address) : "127.0." + std::to_string(address) + ".1";
                crowd.push_back(std::async(std::launch::async, [this, &answered, from] {
                    const HttpReply reply =
                        fetch(server_.address(), gameQuery(account_, "config.get_config"), {}, from);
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

// The addresses of one network share its turn: another network waits for about one of their requests, not one of each.
TEST_F(Turns, AnotherNetworkWaitsForAboutOneRequestOfANetworkOfTwentyAddresses) {
    EXPECT_LT(crowdAnsweredBeforeHeartbeat(20, 3, true), 8);
}

/// The client of a request named as "b1" or "bx2": its letters are its address, and their first its network.
server::ClientKey clientOf(const std::string& name) {
    const std::string address = name.substr(0, name.find_first_of("0123456789"));
    return {address, address, address.substr(0, 1)};
}

/// A request posted to the turns. It is posted while the first request of client "a" holds up the worker, or else by
/// the request named `postedBy` as that one runs, and takes `cost` microseconds of the worker.
struct Posted {
    std::string name;
    int cost = 0;
    std::string postedBy;
};

/// The turns on a clock that only the requests' costs move, in microseconds.
struct FakeTurns {
    /// Posts what `postWaiting` posts while client "a" holds up the worker, so that it all waits when the worker goes
    /// on.
    void postWhileHeld(const std::function<void()>& postWaiting) {
        turns.post(clientOf("a"), [this] {
            started.set_value();
            letGo.wait();
        });
        started.get_future().wait();
        postWaiting();
        release.set_value();
    }

    // Before the turns, so that they outlive its worker.
    std::promise<void> started, release;
    std::shared_future<void> letGo = release.get_future().share();
    std::atomic<std::int64_t> clock = 0;
    server::GameTurns turns{[this] { return std::chrono::microseconds(clock.load()); }};
};

/// The order in which the requests ran.
std::vector<std::string> ranInOrder(const std::vector<Posted>& posts) {
    FakeTurns fake;
    std::vector<std::string> ran;
    std::latch done(static_cast<std::ptrdiff_t>(posts.size()));
    std::function<void(const Posted&)> post = [&](const Posted& request) {
        fake.turns.post(clientOf(request.name), [&, request] {
            ran.push_back(request.name);
            for (const Posted& each : posts) {
                if (each.postedBy == request.name) post(each);
            }
            fake.clock += request.cost;
            done.count_down();
        });
    };
    fake.postWhileHeld([&] {
        for (const Posted& each : posts) {
            if (each.postedBy.empty()) post(each);
        }
    });
    done.wait();
    return ran;
}

struct Order {
    const char* why;
    std::vector<Posted> posts;
    std::vector<std::string> ran;
};

// The order in which waiting requests run, with the client under way out of the order until its request is done.
// Turns follow the worker's time that each client has had while it waited.
TEST(GameTurns, RunsTheRequestsInTheOrderOfTheirShares) {
    const Order orders[] = {
        {"one of each client in turn, each one's own in order",
         {{"a1"}, {"a2"}, {"a3"}, {"b1"}, {"b2"}, {"c1"}},
         {"b1", "c1", "a1", "b2", "a2", "a3"}},
        {"one that comes goes before those that have had more, rather than wait for one request of each",
         {{"b1", 10'000},
          {"b2", 10'000},
          {"c1", 10'000},
          {"c2", 10'000},
          {"d1", 10'000},
          {"d2", 10'000},
          {"p1", 1'000, "d1"}},
         {"b1", "c1", "d1", "p1", "b2", "c2", "d2"}},
        {"one that comes goes after those that came before it to as much",
         {{"b1", 100}, {"c1", 100}, {"c2", 100}, {"p1", 100, "b1"}},
         {"b1", "c1", "p1", "c2"}},
        {"one that comes back at once takes up where it was, within a quantum",
         {{"q1", 150}, {"b1", 100}, {"b2", 100}, {"b3", 100}, {"c1", 100}, {"c2", 100}, {"c3", 100}, {"q2", 1, "b1"}},
         {"q1", "b1", "c1", "b2", "c2", "q2", "b3", "c3"}},
        {"one that comes back after a long request stands at most a quantum ahead of the turn",
         {{"q1", 30'000},
          {"b1", 100},
          {"b2", 100},
          {"b3", 100},
          {"c1", 100},
          {"c2", 100},
          {"c3", 100},
          {"q2", 1, "b1"}},
         {"q1", "b1", "c1", "b2", "c2", "q2", "b3", "c3"}},
        {"the addresses of a network share its turn",
         {{"na1", 100}, {"na2", 100}, {"nb1", 100}, {"nb2", 100}, {"c1", 100}, {"c2", 100}, {"c3", 100}, {"c4", 100}},
         {"na1", "c1", "nb1", "c2", "na2", "c3", "nb2", "c4"}},
        {"an address that comes to a busy network goes before its addresses that have had more",
         {{"na1", 100}, {"na2", 100}, {"na3", 100}, {"c1", 100}, {"c2", 100}, {"c3", 100}, {"nb1", 100, "na1"}},
         {"na1", "c1", "nb1", "c2", "na2", "c3", "na3"}},
    };
    for (const Order& order : orders) EXPECT_EQ(ranInOrder(order.posts), order.ran) << order.why;
}

// A stranger with a whole network has hundreds of addresses: however many of them ask, the network has one share.
TEST(GameTurns, TheAddressesOfANetworkHaveOneShareBetweenThem) {
    std::vector<Posted> posts;
    for (int address = 0; address < 254; ++address) {
        const std::string name =
            std::string("n") + static_cast<char>('a' + address / 26) + static_cast<char>('a' + address % 26);
        posts.push_back({name + "1", 100});
        posts.push_back({"p" + std::to_string(address), 100});
    }
    const std::vector<std::string> ran = ranInOrder(posts);
    const auto player = std::count_if(ran.begin(), ran.begin() + 254, [](const auto& each) { return each[0] == 'p'; });
    EXPECT_EQ(player, 127);
}

// A request that took long leaves no charge that holds its client up behind the busy ones once it asks again: the
// player's heartbeat after his 65 ms request waits for about one of each busy client's, not for 65 ms of each.
TEST(GameTurns, AClientThatAsksAgainAfterALongRequestWaitsLittle) {
    constexpr int kBusy = 20;
    constexpr int kRounds = 400;
    FakeTurns fake;
    std::latch done(kBusy * kRounds + 2);
    std::atomic<std::int64_t> askedAt = -1, waited = -1;
    std::function<void(int, int)> busy = [&](int client, int round) {
        fake.turns.post(key("busy" + std::to_string(client)), [&, client, round] {
            // The player has had the answer to his long request and asks again.
            if (round == 2 && client == 0) {
                askedAt = fake.clock.load();
                fake.turns.post(key("player"), [&] {
                    waited = fake.clock - askedAt;
                    done.count_down();
                });
            }
            if (round + 2 < kRounds) busy(client, round + 2);
            fake.clock += 300;
            done.count_down();
        });
    };
    fake.postWhileHeld([&] {
        for (int client = 0; client < kBusy; ++client) {
            busy(client, 0);
            busy(client, 1);
        }
        fake.turns.post(key("player"), [&] {
            fake.clock += 65'000;
            done.count_down();
        });
    });
    done.wait();
    EXPECT_LT(waited.load(), 10'000);
}

// One request from each of a great many clients keeps the turn where it is, so that every one of them is charged beyond
// it when it goes quiet: what is kept of them must still stay bounded, whether they are networks or the addresses of
// one.
TEST(GameTurns, KeepsWhatABoundedNumberOfQuietClientsWereCharged) {
    constexpr int kClients = 100'000;
    for (const bool inOneNetwork : {false, true}) {
        std::atomic<int> clock = 0;
        server::GameTurns turns([&clock] { return std::chrono::milliseconds(++clock); });
        std::latch done(kClients);
        for (int client = 0; client < kClients; ++client) {
            const std::string name = std::to_string(client);
            turns.post({name, name, inOneNetwork ? "one" : name}, [&] { done.count_down(); });
        }
        done.wait();
        EXPECT_LE(turns.remembered(), 40'000u) << inOneNetwork;
    }
}

/// Whether the count came to `count` within a few seconds.
bool awaitCount(std::mutex& lock, std::condition_variable& changed, const int& counted, int count) {
    std::unique_lock held(lock);
    return changed.wait_for(held, 5s, [&] { return counted >= count; });
}

// Memory that fails on the worker once its request is done, as the turn is charged, finished or the next one taken,
// ends neither the worker nor the server: the requests waiting still run, and so does the next one to come. Names too
// long to be kept in place have to be copied as a turn is taken.
TEST(GameTurns, AFailedAllocationBetweenRequestsLeavesTheWorkerServing) {
    for (const char* name : {"a", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"}) {
        for (std::size_t nth = 0; nth < 8; ++nth) {
            std::mutex lock;
            std::condition_variable changed;
            int ran = 0;
            const auto count = [&] {
                const std::lock_guard held(lock);
                ++ran;
                changed.notify_all();
            };
            std::promise<void> posted;
            std::shared_future<void> allPosted = posted.get_future().share();
            bool hasFailed = false;
            {
                server::GameTurns turns;
                const std::string other = std::string(name) + "2";
                turns.post(key(name), [&] {
                    allPosted.wait();
                    count();
                    failAllocation(nth);
                });
                turns.post(key(name), count);
                turns.post(key(other), count);
                posted.set_value();
                const bool waitingRan = awaitCount(lock, changed, ran, 3);
                hasFailed = stopFailing();
                EXPECT_TRUE(waitingRan) << name << ", allocation " << nth;
                turns.post(key(other), count);
                EXPECT_TRUE(awaitCount(lock, changed, ran, 4)) << name << ", allocation " << nth;
            }
            if (!hasFailed) break;
        }
    }
}

// The order as the hash places use it: one a turn, and a client that holds nothing forgotten at once. Each step is a
// client's name, "n" then the address for one of network n: "+a" one of a's comes to wait, "-a" one of a's waiting
// gives way, "a" the next turn is a's, charged one and done at once, "a~" the same but left under way, "a." a's under
// way is done.
TEST(FairOrder, TakesTheClientThatHasHadTheFewestTurns) {
    const struct {
        const char* why;
        std::vector<std::string> steps;
    } cases[] = {
        {"the clients go in turn, ties by arrival", {"+a", "+a", "+b", "+a", "a", "b", "a", "a"}},
        {"the addresses of a network share its turn", {"+na", "+na", "+nb", "+c", "+c", "na", "c", "nb", "c", "na"}},
        {"one whose waiting all gave way leaves the order", {"+a", "+b", "+a", "-a", "-a", "b"}},
        {"a client that comes goes before one that has had more", {"+a", "+a", "+a", "a", "+b", "b", "a", "a"}},
        {"and after one it has caught up with", {"+a", "+a", "a", "+b", "+b", "b", "a", "b"}},
        {"one that comes goes before those charged as much that have had turns",
         {"+a", "+a", "+a", "+b", "+b", "+b", "a", "b", "a", "+c", "c", "b", "a", "b"}},
        {"a charge holds while a turn is under way", {"+a", "a~", "+a", "+b", "b", "a", "a."}},
        {"and is forgotten once the client holds nothing",
         {"+a", "+a", "a", "a", "+b", "b~", "+a", "+b", "a", "b", "b."}},
    };
    for (const auto& c : cases) {
        server::FairOrder order = server::FairOrder::forgetting();
        const auto holder = [](std::string name) {
            if (name.size() == 1) return server::Holder{name, name};
            return server::Holder{name.substr(0, 1), name};
        };
        for (const std::string& step : c.steps) {
            if (step[0] == '+' || step[0] == '-') {
                if (step[0] == '+') {
                    order.arrive(holder(step.substr(1)));
                } else {
                    order.drop(holder(step.substr(1)));
                }
                continue;
            }
            const std::string name = step.substr(0, step.find_first_of("~."));
            if (step.ends_with('.')) {
                order.finish(holder(name));
                continue;
            }
            ASSERT_FALSE(order.empty()) << c.why << ": " << step;
            const server::Holder taken = order.take();
            ASSERT_EQ(taken.address, name) << c.why;
            order.charge(taken, 1);
            if (!step.ends_with('~')) order.finish(taken);
        }
        EXPECT_TRUE(order.empty()) << c.why;
    }
}

// Time a network was away earns it nothing in either policy: one that comes stands at the turn, so that networks that
// have stayed busy for long wait for about one turn of a newcomer's, not for as many as they have had.
TEST(FairOrder, ANewcomerStandsAtTheTurnNotAtZero) {
    for (const bool keepsQuiet : {false, true}) {
        server::FairOrder order = keepsQuiet ? server::FairOrder::keepingQuiet(1, 16) : server::FairOrder::forgetting();
        const server::Holder a{"a", "a"}, b{"b", "b"}, c{"c", "c"};
        const auto turn = [&] {
            const server::Holder taken = order.take();
            order.charge(taken, 1);
            order.finish(taken);
            return taken.network;
        };
        // Two networks that always have another waiting.
        for (const server::Holder& each : {a, a, b, b}) order.arrive(each);
        for (int each = 0; each < 1000; ++each) order.arrive(turn() == "a" ? a : b);
        for (int each = 0; each < 100; ++each) order.arrive(c);
        int beforeTheOthers = 0;
        while (turn() == "c") ++beforeTheOthers;
        EXPECT_LE(beforeTheOthers, 2);
    }
}

// What is left of an item that cannot wait for its next turn for want of memory stays with its caller, and the turn
// is over all the same: the holder's later items take their turns.
TEST(FairQueue, TheRestOfAnItemThatCannotWaitIsKeptAndTheTurnIsOver) {
    for (std::size_t nth = 0; nth < 8; ++nth) {
        server::FairQueue<std::string> queue(server::FairOrder::forgetting());
        const server::Holder holder{"2001:db8:aaaa::/48", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"};
        queue.push(holder, "the whole of an item that is long");
        auto [taken, item] = queue.take();
        queue.charge(taken, 1);
        std::string rest = "the rest of an item that is long";
        const auto [threw, hasFailed] = failingFrom(nth, [&] { queue.finish(taken, std::move(rest)); });
        EXPECT_EQ(threw, hasFailed) << nth;
        EXPECT_TRUE(!threw || rest == "the rest of an item that is long") << nth;
        queue.push(holder, "later");
        const std::vector<std::string> whole{"the rest of an item that is long", "later"}, later{"later"};
        EXPECT_EQ(servedBy(queue), threw ? later : whole) << nth;
        if (!hasFailed) break;
    }
}

// A newcomer's item that cannot wait for want of memory is the caller's still, as it was, whichever allocation failed;
// what another network left waiting is served as if it had never come.
TEST(FairQueue, AnItemThatCannotBePushedIsLeftAsItWas) {
    for (std::size_t nth = 0; nth < 8; ++nth) {
        server::FairQueue<std::string> queue(server::FairOrder::forgetting());
        const server::Holder holder{"2001:db8:aaaa::/48", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"};
        queue.push({"2001:db8:bbbb::/48", "2001:db8:bbbb::1"}, "an item that waited before it came");
        std::string item = "an item that is long enough to be moved";
        const auto [threw, hasFailed] = failingFrom(nth, [&] { queue.push(holder, std::move(item)); });
        EXPECT_EQ(threw, hasFailed) << nth;
        EXPECT_TRUE(!threw || item == "an item that is long enough to be moved") << nth;
        const std::vector<std::string> before{"an item that waited before it came"},
            both{"an item that waited before it came", "an item that is long enough to be moved"};
        EXPECT_EQ(servedBy(queue), threw ? before : both) << nth;
        if (!hasFailed) break;
    }
}

// An item served in slices, as a post heard by many, takes one turn a slice: another network waits for one slice, not
// for the whole item; what is left of it keeps its holder's turn rather than come back as a newcomer would, and goes
// before its address's later items. Each item is its name, then how many slices it takes.
TEST(FairQueue, AnItemServedInSlicesTakesATurnForEach) {
    using Item = std::pair<std::string, int>;
    const struct {
        const char* why;
        std::vector<Item> ofA, ofB;
        std::vector<std::string> served;
    } cases[] = {
        {"a post alone", {{"post", 3}}, {{"w1", 1}, {"w2", 1}, {"w3", 1}}, {"post", "w1", "post", "w2", "post", "w3"}},
        {"a post before another", {{"post", 2}, {"after", 1}}, {{"w1", 1}}, {"post", "w1", "post", "after"}},
    };
    for (const auto& c : cases) {
        server::FairQueue<Item> queue(server::FairOrder::forgetting());
        for (const Item& item : c.ofA) queue.push({"a", "a"}, item);
        for (const Item& item : c.ofB) queue.push({"b", "b"}, item);
        std::vector<std::string> served;
        while (!queue.empty()) {
            auto [holder, item] = queue.take();
            served.push_back(item.first);
            queue.charge(holder, 1);
            if (--item.second > 0) {
                queue.finish(holder, std::move(item));
            } else {
                queue.finish(holder);
            }
        }
        EXPECT_EQ(served, c.served) << c.why;
    }
}
