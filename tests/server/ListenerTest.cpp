#include <netinet/in.h>
#include <netinet/tcp.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ServerTest.h"
#include "admission/GameTurns.h"
#include "chat/ChatFront.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"
#include "game/Game.h"
#include "http/HttpListener.h"
#include "server-allocations/FailingNew.h"
#include "support/Wire.h"

namespace {

/// How many connections the kernel holds for the listener on this port of our own process until it takes them; 0 if
/// nothing of ours listens there.
unsigned queueOfListener(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::stoi(entry.path().filename());
        sockaddr_in address{};
        socklen_t addressSize = sizeof address;
        tcp_info info{};
        socklen_t infoSize = sizeof info;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &infoSize) == 0 && info.tcpi_state == TCP_LISTEN) {
            // What a listening socket reports in this field.
            return info.tcpi_sacked;
        }
    }
    return 0;
}

}  // namespace

using Listener = ServerTest;

// A crowd arriving at once must find room on both ports: the kernel drops an attempt for which there is none, and the
// client tries again only after a second.
TEST_F(Listener, KeepsRoomForACrowdArrivingAtOnce) {
    const std::string address = server_.address();
    const int chatPort = fetch(address, "/login_status/", "").body["chat"]["host_port"];
    unsigned systemLimit = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> systemLimit;
    const unsigned largest = std::min<unsigned>(systemLimit, SOMAXCONN);
    EXPECT_GE(queueOfListener(std::stoi(address.substr(address.rfind(':') + 1))), largest);
    EXPECT_GE(queueOfListener(chatPort), largest);
}

namespace {

using server::OpenFiles;
using Port = OpenFiles::Port;
using State = server::ConnectionState;

/// A connection as the count sees it: its place, and whether it has been told to close, from which state.
struct Held {
    std::shared_ptr<OpenFiles::Place> place;
    std::shared_ptr<std::optional<State>> closed = std::make_shared<std::optional<State>>();
};

/// In the state that it is admitted in, unless another is given; told that it gave way as `onGivingWay` says, if
/// given.
Held open(OpenFiles& files, Port port, const std::string& address, std::optional<State> state = {},
          const OpenFiles::AddressCap& cap = {}, OpenFiles::GiveWay onGivingWay = {}) {
    Held held;
    if (!onGivingWay) onGivingWay = [closed = held.closed](State from) { *closed = from; };
    held.place = files.admit(port, server::ClientKey::of(address), std::move(onGivingWay), cap);
    if (held.place && state) held.place->setState(*state);
    return held;
}

}  // namespace

// Both ports count in one limit, each in its own half, where a newcomer takes the place of a connection of the
// network that holds the most.
TEST(OpenFiles, EachPortsHalfMakesRoomForANewcomer) {
    OpenFiles files(64 + 2 * 4);  // 4 places a port
    ASSERT_EQ(files.capacity(Port::kHttp), 4u);
    std::vector<Held> crowd;
    for (const char* address : {"203.0.113.1", "203.0.113.2", "203.0.113.2"})
        crowd.push_back(open(files, Port::kHttp, address));
    const Held running = open(files, Port::kHttp, "203.0.113.3", State::kWithGame);
    ASSERT_TRUE(running.place);

    // The other port's half is its own.
    std::vector<Held> chat;
    for (int count = 0; count < 4; ++count) chat.push_back(open(files, Port::kChat, "198.51.100.1"));
    EXPECT_EQ(files.used(Port::kChat), 4u);

    // The largest address of the largest network gives up its oldest; the place is free at once.
    const Held player = open(files, Port::kHttp, "192.0.2.1");
    ASSERT_TRUE(player.place);
    EXPECT_EQ(std::vector({crowd[0].closed->has_value(), crowd[1].closed->has_value(), crowd[2].closed->has_value()}),
              std::vector({false, true, false}));
    EXPECT_EQ(files.used(Port::kHttp), 4u);
    // A place that has given way counts no more when its connection ends, and takes no state.
    EXPECT_FALSE(crowd[1].place->setState(State::kWithGame));
    crowd[1].place.reset();
    EXPECT_EQ(files.used(Port::kHttp), 4u);

    // Once the two networks hold alike, a newcomer finds nobody to give way and is refused.
    const Held second = open(files, Port::kHttp, "192.0.2.2");
    EXPECT_TRUE(second.place);
    EXPECT_TRUE(crowd[2].closed->has_value());
    EXPECT_FALSE(open(files, Port::kHttp, "192.0.2.3").place);
    // The connection whose work runs never gives way.
    EXPECT_FALSE(running.closed->has_value());

    // What one address may hold is refused however much room there is.
    OpenFiles roomy(64 + 2 * 100);
    std::vector<Held> kept;
    for (int count = 0; count < 3; ++count)
        kept.push_back(open(roomy, Port::kChat, "192.0.2.1", {}, {.unfinished = 3}));
    EXPECT_FALSE(open(roomy, Port::kChat, "192.0.2.1", {}, {.unfinished = 3}).place);
    kept[0].place->setState(State::kLoggedIn);
    EXPECT_TRUE(open(roomy, Port::kChat, "192.0.2.1", {}, {.unfinished = 3}).place);
    for (int count = 0; count < 2; ++count) kept.push_back(open(roomy, Port::kHttp, "192.0.2.1", {}, {.open = 2}));
    EXPECT_FALSE(open(roomy, Port::kHttp, "192.0.2.1", {}, {.open = 2}).place);
}

// An address that must give way gives up first what costs least: a connection that has asked for nothing, then one
// kept open idle, one lingering after its last answer, the answer unread the longest, and last a request still waiting
// for the game, which is then not run; on the chat port, one yet to log in, then the one logged in that has been quiet
// the longest. The connection whose work runs now keeps its place. A connection whose body follows its header keeps
// its turn among those that have asked for nothing.
TEST(OpenFiles, AnAddressGivesWayCheapestFirstAndKeepsTheWorkUnderWay) {
    const struct {
        Port port;
        /// As the crowd's connections take them, one after another; a state taken again is heard from again.
        std::vector<std::pair<int, State>> states;
        /// The crowd's connections in the order in which they give way.
        std::vector<int> givingWay;
    } cases[] = {
        {Port::kHttp,
         {{0, State::kAwaitingGame},
          {1, State::kAnswering},
          {2, State::kWithGame},
          {3, State::kLingering},
          {4, State::kAnswering},
          {5, State::kReadingHeader},
          {6, State::kIdle},
          {7, State::kReadingBody},
          {8, State::kClosing}},
         {7, 5, 6, 3, 1, 4, 0}},
        {Port::kChat,
         {{0, State::kLoggedIn},
          {1, State::kLoggedIn},
          {2, State::kYetToLogIn},
          {3, State::kLoggedIn},
          {0, State::kLoggedIn},
          {4, State::kClosing},
          {5, State::kClosing}},
         {2, 1, 3, 0}},
    };
    for (const auto& c : cases) {
        const int crowdSize = c.states.back().first + 1;
        OpenFiles files(64 + 2 * crowdSize);
        std::vector<Held> crowd;
        for (int each = 0; each < crowdSize; ++each) crowd.push_back(open(files, c.port, "203.0.113.1"));
        std::map<int, State> last;
        for (const auto& [number, state] : c.states) {
            crowd[number].place->setState(state);
            last[number] = state;
        }

        std::vector<int> gaveWay;
        std::vector<Held> newcomers;
        for (int newcomer = 0; newcomer < crowdSize; ++newcomer) {
            // Each of a network of its own, so that the crowd's gives way to every one.
            newcomers.push_back(open(files, c.port, "198.51." + std::to_string(newcomer) + ".1"));
            for (int number = 0; number < crowdSize; ++number) {
                if (crowd[number].closed->has_value() && std::ranges::count(gaveWay, number) == 0) {
                    gaveWay.push_back(number);
                    // Told the state from which it gave way.
                    EXPECT_EQ(crowd[number].closed->value(), last[number]) << number;
                }
            }
        }
        EXPECT_EQ(gaveWay, c.givingWay) << (c.port == Port::kHttp ? "http" : "chat");
        // Once only the work under way is left, the next newcomer is refused, though the crowd still holds the most.
        EXPECT_FALSE(newcomers.back().place);
    }
}

// A newcomer whom a later check refuses has nobody give way for him, and one for whom no room can be made is not put
// to the later check.
TEST(OpenFiles, NobodyGivesWayForANewcomerWhomAnotherCheckRefuses) {
    OpenFiles files(64 + 2 * 2);
    const Held first = open(files, Port::kHttp, "203.0.113.1"), second = open(files, Port::kHttp, "203.0.113.1");
    int asked = 0;
    const auto refuses = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(files.admit(Port::kHttp, server::ClientKey::of("198.51.100.1"), {}, {}, refuses));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(first.closed->has_value() || second.closed->has_value());
    const auto admitted = files.admit(Port::kHttp, server::ClientKey::of("198.51.100.1"), {}, {}, [] { return true; });
    EXPECT_TRUE(admitted);
    EXPECT_TRUE(first.closed->has_value());
    // Both networks hold alike now: no room, and no question.
    EXPECT_FALSE(files.admit(Port::kHttp, server::ClientKey::of("192.0.2.1"), {}, {}, refuses));
    EXPECT_EQ(asked, 1);
}

// Whatever fails while a connection is taken, here the telling of the one that gives way to it, ends that connection
// alone at most: the port goes on accepting, and the next connection is served.
TEST(Accepting, AFailureWhileTakingAConnectionLeavesThePortAccepting) {
    namespace asio = boost::asio;
    std::string path = testing::TempDir() + "vantrel-accepting-XXXXXX";
    const std::string folder = mkdtemp(path.data());
    {
        server::Game game(server::Options{
            .dataFolder = folder, .configFolder = SOURCE_FOLDER "/server/data", .cheapPasswords = true});
        server::GameTurns turns;
        server::MemoryBudget budget(std::size_t{1} << 20);
        // The front, kept for as long as it is needed, and its port.
        const auto serve = [&](Port port, OpenFiles& files) -> std::pair<std::shared_ptr<void>, int> {
            if (port == Port::kChat) {
                auto chat = std::make_shared<server::ChatFront>(game, turns, "127.0.0.1", 0, std::chrono::seconds(10),
                                                                std::chrono::seconds(30), nullptr, files, budget);
                return {chat, chat->port()};
            }
            auto http = std::make_shared<server::HttpListener>(
                "127.0.0.1", 0, server::HttpDeadlines{}, budget, files,
                [](server::HttpRequest, const server::ClientKey&, server::Respond, const server::AwaitGame&) {});
            return {http, http->port()};
        };
        for (const Port port : {Port::kHttp, Port::kChat}) {
            const char* name = port == Port::kHttp ? "http" : "chat";
            OpenFiles files(server::kOpenFilesKeptFree + 2 * 2);  // 2 places a port
            // A crowd fills the port, and the first of it to give way fails to close.
            auto failed = std::make_shared<std::atomic<bool>>(false);
            std::vector<Held> crowd;
            for (int count = 0; count < 2; ++count) {
                crowd.push_back(open(files, port, "203.0.113.1", {}, {}, [failed](State) {
                    if (!failed->exchange(true)) throw std::runtime_error("closing failed");
                }));
            }
            const auto [front, listening] = serve(port, files);
            asio::io_context io;
            const asio::ip::tcp::endpoint to(asio::ip::make_address("127.0.0.1"), listening);
            std::vector<asio::ip::tcp::socket> peers;
            for (int count = 0; count < 2; ++count) {
                peers.emplace_back(io).connect(to);
                if (count == 0) {
                    for (int waited = 0; waited < 100 && !*failed; ++waited)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ASSERT_TRUE(*failed) << name;
                }
            }
            // The first peer's place was given up by the crowd; the second takes the one left.
            bool served = false;
            for (int waited = 0; waited < 100 && !served; ++waited) {
                served = files.used(port) == 2;
                if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_TRUE(served) << name;
        }
    }
    std::filesystem::remove_all(folder);
}

// A newcomer whose own address holds all of the memory is refused by it; then nobody among the open files of either
// port gives way for him, though his network holds none of them and the crowd that fills the port holds them all.
TEST(Accepting, NobodyGivesWayForANewcomerWhomTheMemoryRefuses) {
    std::string path = testing::TempDir() + "vantrel-accepting-XXXXXX";
    const std::string folder = mkdtemp(path.data());
    {
        server::Game game(server::Options{
            .dataFolder = folder, .configFolder = SOURCE_FOLDER "/server/data", .cheapPasswords = true});
        server::GameTurns turns;
        for (const Port port : {Port::kHttp, Port::kChat}) {
            const char* name = port == Port::kHttp ? "http" : "chat";
            OpenFiles files(server::kOpenFilesKeptFree + 2 * 2);  // 2 places a port
            std::vector<Held> crowd;
            for (int count = 0; count < 2; ++count) crowd.push_back(open(files, port, "203.0.113.1"));
            server::MemoryBudget budget(4 * server::MemoryBudget::kChatConnectionCost);
            while (budget.openChat(server::ClientKey::of("127.0.0.1"), [](server::MemoryBudget::Loss) {})) {
            }
            std::shared_ptr<void> front;
            int listening = 0;
            if (port == Port::kChat) {
                auto chat = std::make_shared<server::ChatFront>(game, turns, "127.0.0.1", 0, std::chrono::seconds(10),
                                                                std::chrono::seconds(30), nullptr, files, budget);
                listening = chat->port();
                front = chat;
            } else {
                auto http = std::make_shared<server::HttpListener>(
                    "127.0.0.1", 0, server::HttpDeadlines{}, budget, files,
                    [](server::HttpRequest, const server::ClientKey&, server::Respond, const server::AwaitGame&) {});
                listening = http->port();
                front = http;
            }
            Wire newcomer = Wire::to(listening);
            EXPECT_TRUE(newcomer.ends()) << name;
            for (const Held& held : crowd) EXPECT_FALSE(held.closed->has_value()) << name;
            EXPECT_EQ(files.used(port), 2u) << name;
        }
    }
    std::filesystem::remove_all(folder);
}

// Wherever an allocation fails as a chat connection is taken, what was booked for it goes with it, and the port goes
// on accepting: once the newcomer has hung up, the memory holds what the connections that stay hold, and no more. The
// failure comes on the chat's thread, from the moment that a connection of the crowd gives way to the newcomer.
TEST(Accepting, AChatConnectionThatFailsAsItIsTakenHoldsNothing) {
    std::string path = testing::TempDir() + "vantrel-accepting-XXXXXX";
    const std::string folder = mkdtemp(path.data());
    {
        server::Game game(server::Options{
            .dataFolder = folder, .configFolder = SOURCE_FOLDER "/server/data", .cheapPasswords = true});
        server::GameTurns turns;
        OpenFiles files(server::kOpenFilesKeptFree + 2 * 2);
        constexpr std::size_t kEach = server::MemoryBudget::kChatConnectionCost;
        server::MemoryBudget budget(2 * kEach);
        server::ChatFront chat(game, turns, "127.0.0.1", 0, std::chrono::seconds(10), std::chrono::seconds(30), nullptr,
                               files, budget);
        const auto failing = std::make_shared<std::atomic<int>>(0);
        const auto crowd = [&] {
            return budget.openChat(server::ClientKey::of("203.0.113.1"), [failing](server::MemoryBudget::Loss) {
                if (const int nth = failing->exchange(0)) failAllocation(nth - 1);
            });
        };
        const auto settles = [&](auto done) {
            for (int waited = 0; waited < 250 && !done(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return done();
        };
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 1000);
            // One of them gives way to the newcomer.
            const auto first = crowd(), second = crowd();
            ASSERT_TRUE(first && second);
            *failing = nth;
            {
                Wire newcomer = Wire::to(chat.port());
                ASSERT_TRUE(settles([&] { return *failing == 0; })) << "the newcomer is taken after failure " << nth;
                settles([&] { return files.used(Port::kChat) == 1 || newcomer.hasEnded(); });
            }
            EXPECT_TRUE(settles([&] { return files.used(Port::kChat) == 0 && budget.used() == kEach; }))
                << "after failure " << nth << " the memory holds " << budget.used();
            budget.close(*first);
            budget.close(*second);
            if (!stopFailing()) break;
        }
    }
    std::filesystem::remove_all(folder);
}
