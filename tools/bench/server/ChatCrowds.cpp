#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Cases.h"
#include "Chatter.h"
#include "server/Server.h"

namespace {

constexpr auto kMeasuring = std::chrono::seconds(15);
constexpr char kWorld = 1;
/// The password of every account that a saved state installs.
constexpr char kStatePassword[] = "tester123";
constexpr int kFirstInstalledId = 200'000;
/// Where the player and the friends of the measures come from: networks of their own, away from the crowds' 127.0.1.
constexpr char kFriendsAddress[] = "127.0.0.4";
/// The crowd's /24.
constexpr int kCrowdBlock = 1;
/// The frames that a chatter reads at once, and how long it waits for them.
constexpr std::size_t kReadBuffer = 1 << 16;

std::string world(const std::string& words) { return frame(kSay, kWorld + text(words) + text("")); }

std::string accountName(int number) { return "crowd" + std::to_string(number); }
std::string playerIdOf(int number) { return std::to_string(kFirstInstalledId + number); }

/// So many players with accounts, installed by the server library itself with hashes that are quick to check, and
/// some more players and clans if they are given; the program then finds them on disk.
void installAccounts(const std::string& dataFolder, int count, const Json& morePlayers = Json::array(),
                     const Json& clans = Json::array()) {
    Json others = morePlayers;
    for (int number = 0; number < count; ++number)
        others.push_back(
            {{"id", playerIdOf(number)}, {"nickname", "c" + std::to_string(number)}, {"account", accountName(number)}});
    const std::string states = dataFolder + "/states";
    std::filesystem::create_directories(states);
    std::filesystem::copy(STATES_FOLDER "/starter.json", states + "/starter.json");
    Json state{{"extends", "starter"}, {"others", others}};
    if (!clans.empty()) state["clans"] = clans;
    std::ofstream(states + "/crowd.json") << state;
    server::Server server({.dataFolder = dataFolder, .cheapPasswords = true});
    if (!server.start() || !server.installState(states + "/crowd.json")) throw std::runtime_error(server.error());
}

/// A login and a game request for each of the accounts, from its own address, as the game makes before it opens the
/// chat; on 16 threads.
void proveAddresses(const std::string& server, int count, const std::function<std::string(int)>& addressOf) {
    constexpr int kThreads = 16;
    std::atomic<int> failed = 0;
    {
        std::vector<std::jthread> proving;
        for (int thread = 0; thread < kThreads; ++thread) {
            proving.emplace_back([&, thread] {
                for (int number = thread; number < count; number += kThreads) {
                    const Route route(server, addressOf(number));
                    try {
                        const Account account = logIn(route, accountName(number), kStatePassword);
                        if (!timedCall(route, account, "attack.refresh")) ++failed;
                    } catch (const std::exception&) {
                        ++failed;
                    }
                }
            });
        }
    }
    if (failed > 0) throw std::runtime_error(std::to_string(failed) + " of the crowd's games were refused");
}

/// Counts the whole frames in what a socket receives; their bytes are not kept.
class FrameCounter {
public:
    /// Whether the socket received anything; all that has come is counted, without waiting for more.
    bool drain(int socket) {
        char buffer[kReadBuffer];
        bool received = false;
        for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
            count(std::string_view(buffer, static_cast<std::size_t>(got)));
            received = true;
        }
        return received;
    }
    /// Reads until so many frames have come in all; false if the socket ends or waits past its patience first.
    bool await(int socket, std::size_t frames) {
        char buffer[kReadBuffer];
        while (frames_ < frames) {
            const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            count(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        return true;
    }
    std::size_t frames() const { return frames_; }
    void reset() { *this = {}; }

private:
    void count(std::string_view bytes) {
        for (const char byte : bytes) {
            if (lengthBytes_ < 2) {
                length_ = length_ * 256 + static_cast<unsigned char>(byte);
                if (++lengthBytes_ == 2 && (left_ = length_ - 2) == 0) finish();
            } else if (--left_ == 0) {
                finish();
            }
        }
    }
    void finish() {
        ++frames_;
        lengthBytes_ = 0;
        length_ = 0;
    }

    std::size_t frames_ = 0;
    int lengthBytes_ = 0, length_ = 0, left_ = 0;
};

/// The player's chat logins, one after another until the end, each timed from connecting to the answer of the message
/// sent after it, and a friend's whispers to another friend meanwhile.
struct Measures {
    Latencies logins, whispers;
    std::size_t lostLogins = 0, lostWhispers = 0;

    void addTo(Json& line) const {
        addFigures(line, "player_chat_login", logins, lostLogins);
        line["player_chat_logins"] = logins.count() + lostLogins;
        addFigures(line, "friend_whisper", whispers, lostWhispers);
    }
};

Measures measure(int chatPort, const std::string& playerId, Chatter& sender, Chatter& hearer) {
    Measures measures;
    const auto end = Clock::now() + kMeasuring;
    const std::jthread whispering(
        [&] { measures.whispers = whispersBetween(sender, hearer, end, measures.lostWhispers); });
    while (Clock::now() < end) {
        timeChatLogin(chatPort, kPlayerAddress, playerId, measures.logins, measures.lostLogins);
        std::this_thread::sleep_for(kBetweenMessages);
    }
    return measures;
}

/// The player, his two friends and their chat connections, on a server with some accounts for a crowd.
struct Scene {
    explicit Scene(const std::string& program, int crowdAccounts = 0)
        : folder(), server(launch(program, crowdAccounts)) {
        chat = chatPort(Route(server.address()));
        player.emplace(server.address(), chat, kPlayerAddress);
        sender.emplace(server.address(), chat, kFriendsAddress);
        hearer.emplace(server.address(), chat, kFriendsAddress);
        hearer->skipArrived();
    }

    Measures measure() { return ::measure(chat, player->id, *sender, *hearer); }

    Folder folder;
    ServerProcess server;
    int chat = 0;
    std::optional<Chatter> player, sender, hearer;

private:
    ServerProcess launch(const std::string& program, int crowdAccounts) {
        if (crowdAccounts > 0) installAccounts(folder.path() + "/data", crowdAccounts);
        return ServerProcess(program, folder.path() + "/data");
    }
};

std::string crowdAddress(int number) { return loopbackAddress(kCrowdBlock * 256 + 1 + number); }

/// Each thread's connections send their batch each and read its answers, one connection after another, until the load
/// ends; a connection that ends or stops answering is opened again, and logged in with the login given, if any.
template <typename Open>
void sendAndRead(std::vector<int>& sockets, const Open& open, const std::string& batch, std::size_t answers,
                 const std::atomic<bool>& loading, std::atomic<std::size_t>& answered,
                 std::atomic<std::size_t>& reopened) {
    std::vector<FrameCounter> counters(sockets.size());
    while (loading) {
        for (std::size_t at = 0; at < sockets.size() && loading; ++at) {
            if (sockets[at] < 0) {
                sockets[at] = open(at);
                ++reopened;
            }
            if (sockets[at] >= 0) ::send(sockets[at], batch.data(), batch.size(), MSG_NOSIGNAL);
        }
        for (std::size_t at = 0; at < sockets.size() && loading; ++at) {
            if (sockets[at] < 0) continue;
            counters[at].reset();
            if (counters[at].await(sockets[at], answers)) {
                answered += answers;
            } else {
                close(sockets[at]);
                sockets[at] = -1;
            }
        }
    }
    for (const int socket : sockets) close(socket);
}

}  // namespace

Json benchmarkChatUnlogged(const std::string& program) {
    constexpr int kAddresses = 50, kEach = 20, kWords = 80, kThreads = 20;
    Scene scene(program);
    std::string batch;
    for (int word = 0; word < kWords; ++word) batch += world("word");

    std::atomic<bool> loading = true;
    std::atomic<std::size_t> refused = 0, reopened = 0;
    std::vector<std::jthread> crowd;
    for (int thread = 0; thread < kThreads; ++thread) {
        crowd.emplace_back([&, thread] {
            const auto open = [&](std::size_t at) {
                return connectFrom(crowdAddress((thread + kThreads * static_cast<int>(at)) % kAddresses), scene.chat);
            };
            std::vector<int> sockets(kAddresses * kEach / kThreads, -1);
            sendAndRead(sockets, open, batch, kWords, loading, refused, reopened);
        });
    }
    // The crowd gathers before anything is timed.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::size_t refusedBefore = refused;
    const auto start = Clock::now();
    const Measures measures = scene.measure();
    const double seconds = millisecondsSince(start) / 1000;
    loading = false;
    crowd.clear();

    Json line{{"crowd_connections", kAddresses * kEach}, {"words_at_a_time", kWords}};
    measures.addTo(line);
    line["crowd_refusals_per_s"] = std::round(static_cast<double>(refused - refusedBefore) / seconds);
    line["crowd_connections_opened"] = reopened.load();
    return line;
}

Json benchmarkWorldWaits(const std::string& program) {
    constexpr int kAccounts = 200, kAddresses = 50, kPosts = 400, kThreads = 20;
    Scene scene(program, kAccounts);
    proveAddresses(scene.server.address(), kAccounts, [](int number) { return crowdAddress(number % kAddresses); });
    std::string batch;
    for (int post = 0; post < kPosts; ++post) batch += world("everyone, look");

    std::atomic<bool> loading = true;
    std::atomic<std::size_t> answered = 0, reopened = 0;
    std::vector<std::jthread> crowd;
    for (int thread = 0; thread < kThreads; ++thread) {
        crowd.emplace_back([&, thread] {
            const auto open = [&](std::size_t at) {
                const int number = thread + kThreads * static_cast<int>(at);
                const int socket = connectFrom(crowdAddress(number % kAddresses), scene.chat);
                const std::string login = frame(kLogIn, text(playerIdOf(number)) + text("c") + text("") + text(""));
                if (socket >= 0) ::send(socket, login.data(), login.size(), MSG_NOSIGNAL);
                return socket;
            };
            std::vector<int> sockets(kAccounts / kThreads, -1);
            // Each posts to the world once and is then refused by its wait; everyone hears the posts that go, which
            // count among the frames that its batch is answered by.
            sendAndRead(sockets, open, batch, kPosts, loading, answered, reopened);
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::size_t answeredBefore = answered;
    const auto start = Clock::now();
    const Measures measures = scene.measure();
    const double seconds = millisecondsSince(start) / 1000;
    loading = false;
    crowd.clear();

    Json line{{"crowd_accounts", kAccounts}, {"posts_at_a_time", kPosts}};
    measures.addTo(line);
    line["crowd_frames_per_s"] = std::round(static_cast<double>(answered - answeredBefore) / seconds);
    line["crowd_connections_opened"] = reopened.load();
    return line;
}

namespace {

/// So many accounts of one /24, from 200 of its addresses, log in to the chat one after another over that time, and
/// stay, while the player logs in again and again and a friend whispers to another.
Json chatLoginsFigures(const std::string& program, int accounts, std::chrono::seconds duration) {
    constexpr int kAddresses = 200, kReaders = 8;
    Scene scene(program, accounts);
    proveAddresses(scene.server.address(), accounts, [](int number) { return crowdAddress(number % kAddresses); });

    // The crowd's connections read all that comes to them, as the game does, so that nothing piles up for them.
    std::atomic<bool> loading = true;
    std::mutex openedLock;
    std::vector<int> opened;
    std::atomic<std::size_t> notices = 0, loggedIn = 0;
    std::vector<std::jthread> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.emplace_back([&, reader] {
            std::vector<FrameCounter> counters;
            std::vector<int> mine;
            while (loading) {
                {
                    const std::lock_guard locked(openedLock);
                    for (std::size_t at = mine.size() * kReaders + reader; at < opened.size(); at += kReaders)
                        mine.push_back(opened[at]);
                }
                counters.resize(mine.size());
                for (std::size_t at = 0; at < mine.size(); ++at) counters[at].drain(mine[at]);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            for (const FrameCounter& counter : counters) notices += counter.frames();
        });
    }
    std::jthread loggingIn([&] {
        const auto start = Clock::now();
        for (int number = 0; number < accounts && loading; ++number) {
            std::this_thread::sleep_until(start + duration * number / accounts);
            const int socket = connectFrom(crowdAddress(number % kAddresses), scene.chat);
            if (socket < 0) continue;
            const std::string login = frame(kLogIn, text(playerIdOf(number)) + text("c") + text("") + text(""));
            ::send(socket, login.data(), login.size(), MSG_NOSIGNAL);
            ++loggedIn;
            const std::lock_guard locked(openedLock);
            opened.push_back(socket);
        }
    });
    // Over the whole minute, in four rounds of measures.
    Measures measures;
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        const Measures round = scene.measure();
        measures.logins.add(round.logins);
        measures.whispers.add(round.whispers);
        measures.lostLogins += round.lostLogins;
        measures.lostWhispers += round.lostWhispers;
    }
    loggingIn.join();
    loading = false;
    readers.clear();
    for (const int socket : opened) close(socket);

    Json line{{"crowd_logins", loggedIn.load()}, {"logging_in_s", duration.count()}};
    measures.addTo(line);
    line["frames_to_the_crowd"] = notices.load();
    return line;
}

}  // namespace

Json benchmarkChatLogins(const std::string& program) {
    return chatLoginsFigures(program, 2'000, std::chrono::seconds(60));
}

Json benchmarkChatComings(const std::string& program) {
    return chatLoginsFigures(program, 8'400, std::chrono::seconds(20));
}

namespace {

/// So many accounts of so many /24s, 200 addresses of each, log in to the chat on connections whose receive buffers
/// hold 2 KB and that then read nothing; each posts one 300-byte text to the world at once, which every other one is
/// sent. Meanwhile a friend of another network whispers to another every 250 ms and the player logs in to the chat
/// every 500 ms; and the server's memory then and 10 s after the crowd has closed.
Json deafPostersFigures(const std::string& program, int accounts, int networks) {
    constexpr char kReaderAddress[] = "127.0.0.5", kPostWords[] = "a post ";
    constexpr int kAddressesOfANetwork = 200, kThreads = 16, kReceiveBuffer = 2048;
    constexpr std::size_t kPostBytes = 300;
    constexpr auto kLoad = std::chrono::seconds(30), kAfterClosing = std::chrono::seconds(10);
    constexpr auto kBetweenLogins = std::chrono::milliseconds(500);
    // Each of the crowd's connections is a file here and one in the server.
    raiseOpenFileLimit();
    Scene scene(program, accounts);
    const auto addressOf = [&](int number) {
        const int address = number % (kAddressesOfANetwork * networks);
        return crowdAddress(address / kAddressesOfANetwork * 256 + address % kAddressesOfANetwork);
    };
    const auto settingUp = Clock::now();
    proveAddresses(scene.server.address(), accounts, addressOf);
    std::vector<std::unique_ptr<Chatter>> crowd(accounts);
    std::atomic<int> failed = 0;
    const auto forEach = [&](const std::function<void(int number)>& each) {
        std::atomic<int> next = 0;
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&] {
                for (int number; (number = next++) < accounts;) each(number);
            });
        }
    };
    forEach([&](int number) {
        try {
            crowd[number] =
                std::make_unique<Chatter>(scene.chat, addressOf(number), playerIdOf(number), kReceiveBuffer);
        } catch (const std::exception&) {
            ++failed;
        }
    });
    const double setUpIn = millisecondsSince(settingUp) / 1000;
    scene.hearer->skipArrived();
    // A player of another network who reads all that comes, as the game does: how long the crowd's posts take to
    // reach him tells how long the chat's thread takes to send them all.
    Chatter reader(scene.server.address(), scene.chat, kReaderAddress);

    MemoryWatch memory(scene.server, false);
    Measures measures;
    std::atomic<int> posted = 0, postsRead = 0;
    std::atomic<double> lastPostMs = 0;
    {
        const auto loading = Clock::now();
        const auto end = loading + kLoad;
        const std::jthread reading([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                if (!reader.next() || reader.frameId() != kMessage ||
                    reader.lastFrame().find(kPostWords) == std::string::npos)
                    continue;
                ++postsRead;
                lastPostMs = millisecondsSince(loading);
            }
        });
        const std::jthread watcher([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                memory.look();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        const std::jthread whispering(
            [&] { measures.whispers = whispersBetween(*scene.sender, *scene.hearer, end, measures.lostWhispers); });
        const std::jthread visiting([&] {
            while (Clock::now() < end) {
                timeChatLogin(scene.chat, kPlayerAddress, scene.player->id, measures.logins, measures.lostLogins);
                std::this_thread::sleep_for(kBetweenLogins);
            }
        });
        std::string words = kPostWords;
        words.resize(kPostBytes, 'x');
        const std::string post = world(words);
        forEach([&](int number) {
            if (!crowd[number]) return;
            crowd[number]->send(post);
            ++posted;
        });
        std::this_thread::sleep_until(end);
    }
    int closedByServer = 0;
    for (const auto& chatter : crowd) closedByServer += chatter && chatter->isClosedByServer();

    Json line{{"crowd", accounts},
              {"networks", networks},
              {"logged_in", accounts - failed.load()},
              {"set_up_s", std::round(setUpIn)},
              {"posted", posted.load()},
              {"closed_by_server", closedByServer}};
    measures.addTo(line);
    line["friend_whispers_sent"] = measures.whispers.count() + measures.lostWhispers;
    line["posts_reached_reader"] = postsRead.load();
    line["last_post_reached_reader_ms"] = rounded(lastPostMs);
    crowd.clear();
    std::this_thread::sleep_for(kAfterClosing);
    memory.addFigures(line);
    line["alive_at_end"] = scene.server.isRunning();
    return line;
}

}  // namespace

Json benchmarkDeafPosters(const std::string& program) { return deafPostersFigures(program, 2'000, 1); }

Json benchmarkDeafPostersOfTwoNetworks(const std::string& program) { return deafPostersFigures(program, 8'000, 2); }

namespace {

/// Of the crowd present beside the clan's posts: three /24s, 200 addresses of each.
std::string presentAddress(int number) {
    constexpr int kAddressesOfANetwork = 200;
    const int address = number % (kAddressesOfANetwork * 3);
    return crowdAddress(address / kAddressesOfANetwork * 256 + address % kAddressesOfANetwork);
}

}  // namespace

Json benchmarkClanPosts(const std::string& program) {
    constexpr int kPresent[] = {0, 2'000, 9'000}, kThreads = 16;
    constexpr auto kSettling = std::chrono::seconds(3);
    constexpr char kClanId[] = "900";
    // Each of the crowd's connections is a file here and one in the server.
    raiseOpenFileLimit();
    const Folder folder;
    // A clan of three: the poster and the hearer, who share the friends' network, and one who stays away.
    const auto member = [&](const std::string& id, const std::string& account) {
        Json player{{"id", id}, {"nickname", "m" + id}, {"clan", {{"clanId", kClanId}, {"role", 2}}}};
        if (!account.empty()) player["account"] = account;
        return player;
    };
    installAccounts(folder.path() + "/data", kPresent[std::size(kPresent) - 1],
                    {member("300001", "poster"), member("300002", "hearer"), member("300003", "")},
                    {{{"id", kClanId}, {"name", "小队"}}});
    const ServerProcess server(program, folder.path() + "/data");
    const int chat = chatPort(Route(server.address()));
    const Route friends(server.address(), kFriendsAddress);
    for (const char* name : {"poster", "hearer"}) {
        if (!timedCall(friends, logIn(friends, name, kStatePassword), "attack.refresh"))
            throw std::runtime_error(std::string("the game of the ") + name + " is refused");
    }
    Chatter poster(chat, kFriendsAddress, "300001"), hearer(chat, kFriendsAddress, "300002");
    proveAddresses(server.address(), kPresent[std::size(kPresent) - 1], presentAddress);

    std::vector<std::unique_ptr<Chatter>> crowd;
    Json line;
    for (const int present : kPresent) {
        const auto start = crowd.size();
        crowd.resize(present);
        std::atomic<std::size_t> next = start;
        std::atomic<int> failed = 0;
        {
            std::vector<std::jthread> threads;
            for (int thread = 0; thread < kThreads; ++thread) {
                threads.emplace_back([&] {
                    for (std::size_t number; (number = next++) < crowd.size();) {
                        try {
                            crowd[number] = std::make_unique<Chatter>(chat, presentAddress(static_cast<int>(number)),
                                                                      playerIdOf(static_cast<int>(number)));
                        } catch (const std::exception&) {
                            ++failed;
                        }
                    }
                });
            }
        }
        // The notices of their comings go out before anything is timed.
        std::this_thread::sleep_for(kSettling);
        hearer.skipArrived();
        poster.skipArrived();
        std::size_t lost = 0;
        const Latencies posts = messagesBetween(poster, hearer, Clock::now() + kMeasuring, lost, clanPost(kPing));
        Json figures{{"logged_in", present - failed.load()}};
        addFigures(figures, "clan_post", posts, lost);
        line[fmt::format("present_{}", present)] = figures;
    }
    return line;
}
