#include <sys/wait.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Cases.h"
#include "Chatter.h"

namespace {

constexpr auto kLoadTime = std::chrono::seconds(15);
/// How long the program may take to end once asked to, in the middle of the load, before it counts as hung.
constexpr auto kStopPatience = std::chrono::seconds(10);
constexpr auto kOpening = std::chrono::seconds(5);
constexpr auto kAnswering = std::chrono::seconds(5);
constexpr auto kBetweenRounds = std::chrono::milliseconds(200);

/// A crowd of connections of one kind, spread over addresses of their own: 127.0.X.1 on, for its block X.
struct Crowd {
    const char* name;
    int connections, addresses, block;
};
constexpr Crowd kSilent{"http_silent", 1500, 100, 1}, kDripping{"http_dripping", 200, 10, 2},
    kBodies{"http_held_bodies", 200, 20, 3}, kUnread{"http_unread", 1000, 50, 4},
    kChatSilent{"chat_silent", 2000, 100, 5}, kChatAnnouncing{"chat_announcing", 1000, 50, 6},
    kChatDripping{"chat_dripping", 100, 10, 7};
/// Where the clients that send many requests come from.
constexpr int kQuickFlooders = 8, kQuickBlock = 8, kQuickAddresses = 200;
constexpr int kGuessers = 8, kGuessBlock = 9, kGuessedAccounts = 40, kGuessedBlock = 10;
constexpr int kPipeliners = 4, kPipelineBlock = 11, kPipelined = 100;
constexpr int kHalfClosers = 4, kHalfCloseBlock = 12;
constexpr int kResetters = 4, kResetBlock = 13;
constexpr int kOversized = 2, kOversizedBlock = 14;
constexpr int kJoiners = 10, kJoinBlock = 15;
constexpr int kCheckedAccounts = 40, kCheckBlock = 16;
constexpr std::size_t kHeldBody = (1 << 20) - 1, kLongHeader = 200'000;
constexpr char kPlayerName[] = "steady", kPlayerPassword[] = "steady123";
constexpr std::string_view kUnfinishedHeader = "GET /login_status/ HTTP/1.1\r\nHost: vantrel\r\nX-Padding: ";
/// The longest length a chat frame can announce, then the first 8 bytes of it.
constexpr std::string_view kAnnouncedFrame{
    "\xFF\xFF\x00\x64"
    "12345678",
    12};

std::string addressOf(int block, int number) { return loopbackAddress(block * 256 + 1 + number); }

/// Everything that comes until the peer closes or a read waits past the socket's patience.
std::string readAll(int socket) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;) bytes.append(buffer, got);
    return bytes;
}

/// The bytes sent on a connection of its own, the sending side shut after them if asked, and all that came back;
/// nothing if the connection was not taken.
std::optional<std::string> exchange(const std::string& from, int port, const std::string& bytes, bool halfCloses) {
    const int socket = connectFrom(from, port);
    if (socket < 0) return std::nullopt;
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (halfCloses) shutdown(socket, SHUT_WR);
    std::string reply = readAll(socket);
    close(socket);
    return reply;
}

std::size_t countOf(std::string_view haystack, std::string_view needle) {
    std::size_t count = 0;
    for (auto at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

/// Counts of what the strangers got, by name, for the line of figures.
class Tally {
public:
    void add(const std::string& name, int count = 1) {
        const std::lock_guard locked(lock_);
        counts_[name] += count;
    }
    void addTo(Json& line) const {
        const std::lock_guard locked(lock_);
        for (const auto& [name, count] : counts_) line[name] = count;
    }

private:
    mutable std::mutex lock_;
    std::map<std::string, int> counts_;
};

/// Holds a crowd open until the end, opening again what the server closes; each round gives every connection its
/// next bytes, which may be none.
void holdCrowd(const Crowd& crowd, const std::string& server, const std::function<std::string(int round)>& bytes,
               const std::atomic<bool>& loading, Tally& tally) {
    std::vector<std::optional<Connection>> connections(crowd.connections);
    for (int round = 0; loading; ++round) {
        for (int number = 0; number < crowd.connections && loading; ++number) {
            auto& connection = connections[number];
            if (connection && connection->isClosedByServer()) {
                tally.add(std::string(crowd.name) + "_closed_by_server");
                connection.reset();
            }
            if (!connection) {
                connection = Connection::open({server, addressOf(crowd.block, number % crowd.addresses)},
                                              Clock::now() + kOpening);
                if (!connection) {
                    tally.add(std::string(crowd.name) + "_not_taken");
                    continue;
                }
                tally.add(std::string(crowd.name) + "_opened");
            }
            if (const std::string next = bytes(round); !next.empty()) connection->sendNow(next);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

/// The player of the measures: logins and heartbeats in turn, and whispers to a friend, each timed.
struct Player {
    Route route;
    Account account;
    Latencies logins, heartbeats, whispers, joins;
    std::size_t lostLogins = 0, lostHeartbeats = 0, lostWhispers = 0, lostJoins = 0;
};

}  // namespace

Json benchmarkStrangers(const std::string& program) {
    const Folder folder;
    std::optional<ServerProcess> server(std::in_place, program, folder.path(), Launch{.limitsAccounts = true});
    const std::string address = server->address();
    const int httpPort = std::stoi(address.substr(address.rfind(':') + 1));
    const int chat = chatPort(Route(address));
    const std::string chatAddress = "127.0.0.1:" + std::to_string(chat);

    Player player{.route = Route(address, kPlayerAddress)};
    const auto registered = fetch(player.route, "/passport_publish/register.sa?user=" + std::string(kPlayerName) +
                                                    "&password=" + kPlayerPassword);
    if (!registered || registered->value("hret", 1) != 0) throw std::runtime_error("the player's account is refused");
    player.account = logIn(player.route, kPlayerName, kPlayerPassword);
    Chatter speaker(address, chat, kPlayerAddress), friendly(address, chat, "127.0.0.4");
    while (friendly.next()) {
    }
    // Accounts of the strangers' own, made before the load, for their wrong passwords and pipelined heartbeats.
    std::vector<Account> guessed, pipelining;
    for (int number = 0; number < kGuessedAccounts; ++number)
        guessed.push_back(quickAccount(Route(address, addressOf(kGuessedBlock, number))));
    for (int number = 0; number < kPipeliners; ++number)
        pipelining.push_back(quickAccount(Route(address, addressOf(kPipelineBlock, number))));

    Tally tally;
    std::mutex madeLock;
    std::vector<Account> made;
    std::atomic<bool> loading = true;
    const double memoryBefore = server->memory("VmRSS").value_or(0);
    std::vector<std::jthread> strangers;
    const auto nothing = [](int) { return std::string(); };
    strangers.emplace_back([&] { holdCrowd(kSilent, address, nothing, loading, tally); });
    strangers.emplace_back([&] {
        holdCrowd(
            kDripping, address, [](int round) { return round == 0 ? std::string(kUnfinishedHeader) : "a"; }, loading,
            tally);
    });
    strangers.emplace_back([&] {
        const std::string body =
            "POST /game_api/ HTTP/1.1\r\nHost: vantrel\r\nContent-Length: " + std::to_string(kHeldBody + 1) +
            "\r\n\r\n" + std::string(kHeldBody, 'x');
        holdCrowd(
            kBodies, address, [&](int round) { return round == 0 ? body : std::string(); }, loading, tally);
    });
    strangers.emplace_back([&] {
        std::string requests;
        for (int count = 0; count < 4; ++count)
            requests += "GET /game_api/?method=config.get_config HTTP/1.1\r\nHost: vantrel\r\n\r\n";
        holdCrowd(
            kUnread, address, [&](int round) { return round == 0 ? requests : std::string(); }, loading, tally);
    });
    strangers.emplace_back([&] { holdCrowd(kChatSilent, chatAddress, nothing, loading, tally); });
    strangers.emplace_back([&] {
        holdCrowd(
            kChatAnnouncing, chatAddress,
            [](int round) { return round == 0 ? std::string(kAnnouncedFrame) : std::string(); }, loading, tally);
    });
    strangers.emplace_back([&] {
        holdCrowd(
            kChatDripping, chatAddress, [](int round) { return round == 0 ? std::string("\x00", 1) : "\x01"; }, loading,
            tally);
    });
    for (int flooder = 0; flooder < kQuickFlooders; ++flooder) {
        strangers.emplace_back([&, flooder] {
            for (int round = 0; loading; ++round) {
                const Route from(address, addressOf(kQuickBlock, (flooder * 997 + round) % kQuickAddresses));
                const auto reply = fetchReply(from, "/passport_publish/fastLogon", {}, kAnswering);
                if (reply && reply->status == 200) {
                    const Json account = Json::parse(reply->body, nullptr, false);
                    if (!account.is_discarded() && account.value("hret", 1) == 0) {
                        const std::lock_guard locked(madeLock);
                        made.push_back({account.value("passport", ""), account.value("password", ""), ""});
                    }
                }
                tally.add(!reply                 ? "quick_unanswered"
                          : reply->status != 200 ? "quick_status_" + std::to_string(reply->status)
                          : reply->body.find("\"hret\":0") != std::string::npos ? "quick_made"
                                                                                : "quick_refused");
            }
        });
    }
    for (int guesser = 0; guesser < kGuessers; ++guesser) {
        strangers.emplace_back([&, guesser] {
            const Route from(address, addressOf(kGuessBlock, guesser));
            for (int round = 0; loading; ++round) {
                Account wrong = guessed[(guesser * 5 + round) % kGuessedAccounts];
                wrong.password = "wrong" + std::to_string(round);
                // At login, and with a game request carrying the account's md5.
                const auto reply = round % 2 == 0
                                       ? fetchReply(from, loginTarget(wrong.uid, wrong.password), {}, kAnswering)
                                       : fetchReply(from, gameTarget(wrong, "attack.refresh"), {}, kAnswering);
                tally.add(reply ? "guesses_status_" + std::to_string(reply->status) : "guesses_unanswered");
                const bool letIn = reply && (reply->body.find("\"hret\":0") != std::string::npos ||
                                             reply->body.find("\"return_code\":0") != std::string::npos);
                if (letIn) tally.add("guesses_let_in");
            }
        });
    }
    for (int pipeliner = 0; pipeliner < kPipeliners; ++pipeliner) {
        strangers.emplace_back([&, pipeliner] {
            std::string requests;
            const std::string target = gameTarget(pipelining[pipeliner], "attack.refresh");
            for (int count = 0; count < kPipelined; ++count)
                requests += "GET " + target + " HTTP/1.1\r\nHost: vantrel\r\n" +
                            (count + 1 == kPipelined ? "Connection: close\r\n" : "") + "\r\n";
            while (loading) {
                const auto replies = exchange(addressOf(kPipelineBlock, pipeliner), httpPort, requests, false);
                tally.add(!replies                                          ? "pipelines_not_taken"
                          : countOf(*replies, "HTTP/1.1 200") == kPipelined ? "pipelines_whole"
                                                                            : "pipelines_short");
                std::this_thread::sleep_for(kBetweenRounds);
            }
        });
    }
    for (int closer = 0; closer < kHalfClosers; ++closer) {
        strangers.emplace_back([&, closer] {
            const std::string request = requestFor(Route(address), "/login_status/", "");
            while (loading) {
                const auto reply = exchange(addressOf(kHalfCloseBlock, closer), httpPort, request, true);
                tally.add(!reply                               ? "half_closed_not_taken"
                          : reply->starts_with("HTTP/1.1 200") ? "half_closed_answered"
                                                               : "half_closed_unanswered");
                std::this_thread::sleep_for(kBetweenRounds);
            }
        });
    }
    for (int resetter = 0; resetter < kResetters; ++resetter) {
        strangers.emplace_back([&, resetter] {
            for (int round = 0; loading; ++round) {
                const int port = round % 2 == 0 ? httpPort : chat;
                const int socket = connectFrom(addressOf(kResetBlock, resetter * 10 + round % 10), port);
                if (socket < 0) continue;
                if (round % 4 < 2) ::send(socket, "GET /log", 8, MSG_NOSIGNAL);
                const linger reset{.l_onoff = 1, .l_linger = 0};
                setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                close(socket);
                tally.add("resets");
            }
        });
    }
    for (int sender = 0; sender < kOversized; ++sender) {
        strangers.emplace_back([&, sender] {
            const Route from(address, addressOf(kOversizedBlock, sender));
            const std::string longHeader =
                "GET /login_status/ HTTP/1.1\r\nHost: vantrel\r\nX-Long: " + std::string(kLongHeader, 'x') + "\r\n\r\n";
            const std::string announcedBody =
                "POST /game_api/ HTTP/1.1\r\nHost: vantrel\r\nContent-Length: 50000000\r\n\r\n" +
                std::string(4096, 'x');
            for (int round = 0; loading; ++round) {
                const auto deadline = Clock::now() + kAnswering;
                auto connection = Connection::open(from, deadline);
                if (!connection) continue;
                connection->send(round % 2 == 0 ? longHeader : announcedBody, deadline);
                const auto reply = connection->reply(deadline);
                tally.add(reply ? "oversized_refused_" + std::to_string(reply->status) : "oversized_unanswered");
                std::this_thread::sleep_for(kBetweenRounds);
            }
        });
    }

    // The player, timed beside all of it once the crowds have had time to gather.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto end = Clock::now() + kLoadTime;
    {
        const std::jthread whispering(
            [&] { player.whispers = whispersBetween(speaker, friendly, end, player.lostWhispers); });
        // Players who come to the chat in the middle of it, each timed from its first request to its chat's answer.
        const std::jthread joining([&] {
            for (int joiner = 0; joiner < kJoiners && Clock::now() < end; ++joiner) {
                const auto start = Clock::now();
                try {
                    const Chatter joined(address, chat, addressOf(kJoinBlock, joiner));
                    player.joins.add(millisecondsSince(start));
                } catch (const std::exception&) {
                    ++player.lostJoins;
                }
                std::this_thread::sleep_for(kLoadTime / kJoiners);
            }
        });
        for (bool logsIn = true; Clock::now() < end; logsIn = !logsIn) {
            const auto start = Clock::now();
            if (logsIn) {
                fetch(player.route, loginTarget(kPlayerName, kPlayerPassword))
                    ? player.logins.add(millisecondsSince(start))
                    : void(++player.lostLogins);
            } else {
                const auto milliseconds = timedCall(player.route, player.account, "attack.refresh");
                milliseconds ? player.heartbeats.add(*milliseconds) : void(++player.lostHeartbeats);
                std::this_thread::sleep_for(kBetweenMessages);
            }
        }
    }
    Json line{{"load_s", kLoadTime.count()}};
    addFigures(line, "player_chat_join", player.joins, player.lostJoins);
    addFigures(line, "player_login", player.logins, player.lostLogins);
    addFigures(line, "player_heartbeat", player.heartbeats, player.lostHeartbeats);
    addFigures(line, "player_whisper", player.whispers, player.lostWhispers);
    line["rss_before_mb"] = std::round(memoryBefore);
    line["rss_loaded_mb"] = std::round(server->memory("VmRSS").value_or(0));
    line["rss_peak_mb"] = std::round(server->memory("VmHWM").value_or(0));

    tally.addTo(line);
    // Stopped as an operator would, in the middle of it all.
    const ServerProcess::Ending ending = server->stop(kStopPatience);
    loading = false;
    strangers.clear();
    server.reset();
    line["stop_s"] = std::round(ending.seconds * 100) / 100;
    line["stopped_in_time"] = ending.inTime;
    line["stop_status"] = WIFEXITED(ending.status)     ? "exit " + std::to_string(WEXITSTATUS(ending.status))
                          : WIFSIGNALED(ending.status) ? "signal " + std::to_string(WTERMSIG(ending.status))
                                                       : "unknown";

    // The same folder again: the player's account and its login are whole.
    const ServerProcess again(program, folder.path(), Launch{.limitsAccounts = true});
    const Route back(again.address(), kPlayerAddress);
    bool whole = false;
    try {
        const Account account = logIn(back, kPlayerName, kPlayerPassword);
        whole = timedCall(back, account, "attack.refresh").has_value();
    } catch (const std::exception&) {
    }
    line["restarted_login_and_heartbeat"] = whole;
    // The accounts that the server said it had made last before it was stopped are there after it.
    int kept = 0, checked = 0;
    for (auto account = made.rbegin(); account != made.rend() && checked < kCheckedAccounts; ++account, ++checked) {
        const auto reply = fetch(Route(again.address(), addressOf(kCheckBlock, checked)),
                                 loginTarget(account->uid, account->password));
        kept += reply && reply->value("hret", 1) == 0;
    }
    line["last_made_accounts_checked"] = checked;
    line["last_made_accounts_kept"] = kept;
    return line;
}
