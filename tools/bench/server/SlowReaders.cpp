#include <fmt/core.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Cases.h"
#include "Chatter.h"

namespace {

/// Logged-in chat connections of one IPv6 site, each from a /64 of its own.
constexpr int kReaders = 2'000;
/// The documentation prefix, so that it is no real network's; apart from network_crowd's, so that both can run.
constexpr char kSite[] = "2001:db8:3";
/// Each reader takes this much of what waits for it, so often, which keeps it within the chat's deadline for taking
/// nothing; and its own socket holds little, as a slow reader's does.
constexpr std::size_t kReadBytes = 4096;
constexpr auto kBetweenReads = std::chrono::seconds(20);
constexpr int kReceiveBuffer = 4096;
/// Long enough for two reads of each reader.
constexpr auto kLoad = std::chrono::seconds(25);
constexpr auto kAfterClosing = std::chrono::seconds(10);
/// The clients that make the readers' accounts and post for them, at once.
constexpr int kClients = 16;
/// As long as the chat takes.
constexpr std::size_t kPostBytes = 300;
constexpr char kWorld = 1;
constexpr char kPostWords[] = "a post ";
constexpr char kFriendAddress[] = "127.0.0.4";
constexpr char kFriendly[] = "from a friend";
/// A player of another network who comes to the chat again and again while the posts go out.
constexpr char kVisitorAddress[] = "127.0.0.6";

std::string readerAddress(int reader) { return fmt::format("{}:{:x}::1", kSite, reader + 1); }

/// Runs `each` for every reader, on the clients' threads.
void forEachReader(const std::function<void(int reader)>& each) {
    std::atomic<int> next = 0;
    std::vector<std::jthread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&] {
            for (int reader; (reader = next++) < kReaders;) each(reader);
        });
    }
}

}  // namespace

Json benchmarkSlowReaders(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path(), Launch{.bindAddress = "::"});
    const std::string port = server.address().substr(server.address().rfind(':') + 1);
    const std::string overIpv4 = "127.0.0.1:" + port, overIpv6 = "[::1]:" + port;
    const int chatPort = ::chatPort(Route(overIpv4));
    const RoutedSite site(kSite);
    if (!site.isRouted()) throw std::runtime_error(fmt::format("{}::/48 cannot be routed to the loopback here", kSite));
    const double residentAtStart = server.memory("VmRSS").value_or(0);

    // Each reader's game proves its address with a request, and then it logs in to the chat.
    const auto settingUp = Clock::now();
    std::vector<std::unique_ptr<Chatter>> readers(kReaders);
    std::atomic<int> failed = 0;
    forEachReader([&](int reader) {
        try {
            readers[reader] = std::make_unique<Chatter>(overIpv6, chatPort, readerAddress(reader), kReceiveBuffer);
        } catch (const std::exception& failure) {
            if (failed++ == 0) fmt::print(stderr, "slow_readers: {}\n", failure.what());
        }
    });
    const double setUpIn = millisecondsSince(settingUp) / 1000;
    Chatter friendly(overIpv4, chatPort, kFriendAddress);
    Chatter player(overIpv4, chatPort, kPlayerAddress);
    Chatter hearer(overIpv4, chatPort, kFriendAddress);
    const std::string visitor = Chatter(overIpv4, chatPort, kVisitorAddress).id;
    Latencies logins, whispers;
    std::size_t lostLogins = 0, lostWhispers = 0;

    // The readers' accounts have been hashed, whose memory the program's peak keeps.
    MemoryWatch memory(server, false);
    std::atomic<int> posted = 0, closedByServer = 0, postsReached = 0;
    std::atomic<double> lastPostMs = 0;
    {
        const auto loading = Clock::now();
        const auto end = loading + kLoad;
        const std::jthread watcher([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                memory.look();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // The player on another network reads all that comes to him, as the game does: by the time the last of the
        // posts reaches him, the readers have been sent them too.
        const std::jthread playing([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                if (!player.next() || player.frameId() != kMessage ||
                    player.lastFrame().find(kPostWords) == std::string::npos)
                    continue;
                ++postsReached;
                lastPostMs = millisecondsSince(loading);
            }
        });
        const std::jthread reading([&](const std::stop_token& stop) {
            for (auto next = Clock::now(); next < end && !stop.stop_requested(); next += kBetweenReads) {
                for (const auto& reader : readers) {
                    if (reader) reader->readSome(kReadBytes);
                }
                std::this_thread::sleep_until(std::min(next + kBetweenReads, end));
            }
        });
        // Meanwhile a player of another network logs in to the chat, one login after another, and a friend whispers
        // to another.
        const std::jthread whispering([&] { whispers = whispersBetween(friendly, hearer, end, lostWhispers); });
        const std::jthread visiting([&] {
            while (Clock::now() < end) {
                timeChatLogin(chatPort, kVisitorAddress, visitor, logins, lostLogins);
                std::this_thread::sleep_for(kBetweenMessages);
            }
        });
        // Every reader posts to the world once, which every other reader is sent.
        std::string words = kPostWords;
        words.resize(kPostBytes, 'x');
        const std::string post = frame(kSay, kWorld + text(words) + text(""));
        forEachReader([&](int reader) {
            if (readers[reader]) {
                readers[reader]->send(post);
                ++posted;
            }
        });
        std::this_thread::sleep_until(end);
    }
    memory.look();

    // A friend's whisper still reaches the player.
    player.skipArrived();
    const auto start = Clock::now();
    friendly.send(whisper(kFriendly, player.id));
    std::optional<double> friendMilliseconds;
    while (!friendMilliseconds && player.next()) {
        if (player.frameId() == kMessage && player.lastFrame().find(kFriendly) != std::string::npos)
            friendMilliseconds = millisecondsSince(start);
    }
    for (const auto& reader : readers) closedByServer += reader && reader->isClosedByServer();

    Json line{{"readers", kReaders},
              {"logged_in", kReaders - failed.load()},
              {"set_up_s", std::round(setUpIn)},
              {"posted", posted.load()},
              {"resident_at_start_mb", std::round(residentAtStart)}};
    line["closed_by_server"] = closedByServer.load();
    line["posts_reached_player"] = postsReached.load();
    line["last_post_reached_player_ms"] = rounded(lastPostMs);
    addFigures(line, "visitor_chat_login", logins, lostLogins);
    addFigures(line, "friend_whisper", whispers, lostWhispers);
    line["friend_whisper_after_ms"] = friendMilliseconds ? Json(rounded(*friendMilliseconds)) : Json(nullptr);
    readers.clear();
    std::this_thread::sleep_for(kAfterClosing);
    memory.addFigures(line);
    line["alive_at_end"] = server.isRunning();
    return line;
}
