#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <fmt/core.h>

#include "Cases.h"
#include "Chatter.h"

namespace {

constexpr int kSilentConnections = 40;
constexpr auto kSilentTime = std::chrono::seconds(12);
constexpr int kDrippingConnections = 300;
/// The dripping connections come from 127.0.2.1 to 127.0.2.10, 30 from each, within what the server lets one address
/// hold open: from one address all but the first 64 were closed at once, and never dripped.
constexpr int kFirstDrippingAddress = 2 * 256 + 1, kDrippingAddresses = 10;
/// Past the 10 s in which a whole header must come, with time to spare for the server to notice.
constexpr auto kDrippingTime = std::chrono::seconds(16);
constexpr auto kBetweenDrops = std::chrono::seconds(1);
constexpr int kLongLines = 4;
constexpr std::size_t kLongLineBytes = 300'000'000;
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr auto kSendingTime = std::chrono::seconds(60);
/// As `prlimit --as=2000000000` sets it.
constexpr rlim_t kAddressSpace = 2'000'000'000;
/// As `prlimit --nofile=3000` sets it.
constexpr rlim_t kFewOpenFiles = 3000;
constexpr int kChatCrowd = 4000, kChatCrowdAddresses = 200, kCrowdedHeartbeats = 60;
constexpr auto kHeartbeatPatience = std::chrono::seconds(2);
constexpr auto kBetweenTopUps = std::chrono::seconds(1);
constexpr int kAnnouncingConnections = 6000, kAnnouncingAddresses = 300;
/// The longest length a frame can announce, then the first 8 bytes of it.
constexpr std::string_view kAnnouncedFrame{
    "\xFF\xFF\x00\x64"
    "12345678",
    12};
/// The chat's crowds come from 127.0.1.1 on, apart from the player and the HTTP attacks.
constexpr int kFirstCrowdAddress = 257;
constexpr auto kPlayerPause = std::chrono::milliseconds(50);
constexpr auto kAttackerPause = std::chrono::milliseconds(100);
constexpr auto kOpening = std::chrono::seconds(5);
constexpr double kSlow = 1000;
constexpr char kPlayerName[] = "steady", kPlayerPassword[] = "steady123";
/// The request line and a first header come at once; the next header never ends.
constexpr std::string_view kUnfinishedHeader = "GET /login_status/ HTTP/1.1\r\nHost: vantrel\r\nX-Padding: ";

/// A player of the server's own, apart from the attack, who logs in and sends heartbeats one after another.
class Player {
public:
    explicit Player(const std::string& server) : route_(server, kPlayerAddress) {
        const auto reply = fetch(
            route_, "/passport_publish/register.sa?user=" + std::string(kPlayerName) + "&password=" + kPlayerPassword);
        if (!reply || reply->value("hret", 1) != 0) throw std::runtime_error("the player's account is refused");
        account_ = logIn(route_, kPlayerName, kPlayerPassword);
    }

    /// Logins and heartbeats in turn, each timed, while it is not yet time to stop; a request once begun is waited for.
    void playUntil(Clock::time_point end) {
        for (bool logsIn = true; Clock::now() < end; logsIn = !logsIn) {
            if (logsIn) {
                note(timedFetch(route_, loginTarget(kPlayerName, kPlayerPassword)));
            } else {
                const auto milliseconds = timedCall(route_, account_, "attack.refresh");
                if (milliseconds) heartbeats_.add(*milliseconds);
                note(milliseconds);
                std::this_thread::sleep_for(kPlayerPause);
            }
        }
    }

    /// How long the requests took; one that was never answered counts as one that waited a second or more.
    void addFigures(Json& line) const {
        line["player_p50_ms"] = rounded(answered_.percentile(50));
        line["player_p90_ms"] = rounded(answered_.percentile(90));
        line["player_max_ms"] = rounded(answered_.slowest());
        line["player_requests"] = answered_.count() + unanswered_;
        line["player_waited_1s"] = answered_.countAtLeast(kSlow) + unanswered_;
        line["player_unanswered"] = unanswered_;
        // The heartbeats apart from the logins, which wait for a hash as well as for the game.
        line["heartbeat_p50_ms"] = rounded(heartbeats_.percentile(50));
        line["heartbeat_p90_ms"] = rounded(heartbeats_.percentile(90));
        line["heartbeats_answered"] = heartbeats_.count();
    }

    const Route& route() const { return route_; }
    const Account& account() const { return account_; }

private:
    void note(const std::optional<double>& milliseconds) {
        milliseconds ? answered_.add(*milliseconds) : void(++unanswered_);
    }

    Route route_;
    Account account_;
    Latencies answered_;
    Latencies heartbeats_;
    std::size_t unanswered_ = 0;
};

/// Another player, from an address of its own, who sends the heartbeat as a form, as the game sends its forms (battle
/// results among them) to /game_api/, one after another: how many of them the server refused for want of memory.
class PostingPlayer {
public:
    explicit PostingPlayer(const std::string& server)
        : route_(server, kPostingAddress), account_(quickAccount(route_)) {}

    void postUntil(Clock::time_point end) {
        const std::string target = gameTarget(account_, "attack.refresh");
        const std::string form = target.substr(target.find('?') + 1);
        const std::string request =
            "POST /game_api/ HTTP/1.1\r\nHost: vantrel\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(form.size()) + "\r\n\r\n" + form;
        while (Clock::now() < end) {
            const auto deadline = Clock::now() + kPatience;
            std::optional<Connection> connection = Connection::open(route_, deadline);
            // A refusal comes before the form is read, and the send may fail after it.
            if (connection) connection->send(request, deadline);
            const std::optional<Reply> reply = connection ? connection->reply(deadline) : std::nullopt;
            ++posts_;
            if (!reply) {
                ++unanswered_;
            } else if (reply->status == 503) {
                ++refused_;
            } else if (reply->status != 200) {
                ++otherwise_;
            }
            std::this_thread::sleep_for(kPlayerPause);
        }
    }

    void addFigures(Json& line) const {
        line["posts"] = posts_;
        line["posts_refused_503"] = refused_;
        line["posts_refused_otherwise"] = otherwise_;
        line["posts_unanswered"] = unanswered_;
    }

private:
    static constexpr char kPostingAddress[] = "127.0.0.4";

    Route route_;
    Account account_;
    int posts_ = 0, refused_ = 0, otherwise_ = 0, unanswered_ = 0;
};

/// Where the server's chat listens, with the address that a connection of the crowd numbered so comes from.
class ChatCrowd {
public:
    ChatCrowd(const Route& server, int addresses)
        : addresses_(addresses),
          chat_(server.server.substr(0, server.server.rfind(':') + 1) + std::to_string(chatPort(server))) {}

    std::optional<Connection> open(int number) const {
        return Connection::open({chat_, loopbackAddress(kFirstCrowdAddress + number % addresses_)},
                                Clock::now() + kOpening);
    }

private:
    int addresses_;
    std::string chat_;
};

}  // namespace

Json benchmarkIdle(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    Player player(server.address());
    const Route attacker(server.address(), kAttackerAddress);

    // Whatever the server closes is opened again, so that as many stay silent throughout.
    std::vector<std::optional<Connection>> silent(kSilentConnections);
    const auto topUp = [&] {
        int reopened = 0;
        for (auto& connection : silent) {
            if (connection && !connection->isClosedByServer()) continue;
            reopened += connection.has_value();
            connection = Connection::open(attacker, Clock::now() + kOpening);
        }
        return reopened;
    };
    topUp();
    std::atomic<bool> playing = true;
    int reopened = 0;
    {
        const std::jthread attack([&] {
            while (playing) {
                std::this_thread::sleep_for(kAttackerPause);
                reopened += topUp();
            }
        });
        player.playUntil(Clock::now() + kSilentTime);
        playing = false;
    }
    Json line{{"silent_connections", kSilentConnections}};
    player.addFigures(line);
    line["silent_closed_by_server"] = reopened;
    return line;
}

Json benchmarkDrip(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    Player player(server.address());
    std::vector<Route> attackers;
    for (int address = 0; address < kDrippingAddresses; ++address)
        attackers.emplace_back(server.address(), loopbackAddress(kFirstDrippingAddress + address));

    std::vector<std::optional<Connection>> dripping(kDrippingConnections);
    for (std::size_t at = 0; at < dripping.size(); ++at) {
        auto& connection = dripping[at];
        connection = Connection::open(attackers[at % attackers.size()], Clock::now() + kOpening);
        if (connection && !connection->sendNow(kUnfinishedHeader)) connection.reset();
    }
    const auto countClosed = [&] {
        return std::ranges::count_if(dripping, [](const auto& connection) { return !connection; });
    };
    const auto start = Clock::now();
    std::size_t closed = 0, closedAtFirstDrop = 0;
    {
        const std::jthread attack([&] {
            for (auto drop = start + kBetweenDrops; drop <= start + kDrippingTime; drop += kBetweenDrops) {
                std::this_thread::sleep_until(drop);
                for (auto& connection : dripping) {
                    if (connection && (connection->isClosedByServer() || !connection->sendNow("a"))) connection.reset();
                }
                if (drop == start + kBetweenDrops) closedAtFirstDrop = countClosed();
            }
            closed = countClosed();
            // Only now, so that the player's requests meet the whole attack, however long they wait.
            dripping.clear();
        });
        player.playUntil(start + kDrippingTime);
    }
    Json line{{"dripping_connections", kDrippingConnections}};
    player.addFigures(line);
    line["closed_before_dripping"] = closedAtFirstDrop;
    line["closed_after_16s"] = closed;
    line["closed_share"] = std::round(100.0 * static_cast<double>(closed) / kDrippingConnections) / 100;
    return line;
}

Json benchmarkLongLines(const std::string& program) {
    const Folder folder;
    ServerProcess server(program, folder.path(), {.addressSpace = kAddressSpace});
    Player player(server.address());
    const Route attacker(server.address(), kAttackerAddress);

    const double residentBefore = server.memory("VmRSS").value_or(0);
    const double peakBefore = server.memory("VmHWM").value_or(0);
    double residentMost = residentBefore;
    std::mutex memoryLock;
    const auto lookAtMemory = [&] {
        const std::lock_guard locked(memoryLock);
        residentMost = std::max(residentMost, server.memory("VmRSS").value_or(0));
        // The peak catches what came and went between two looks.
        const double peak = server.memory("VmHWM").value_or(0);
        if (peak > peakBefore) residentMost = std::max(residentMost, peak);
    };

    std::atomic<std::size_t> sent = 0;
    std::atomic<int> sending = kLongLines;
    Latencies heartbeats;
    std::size_t unanswered = 0;
    {
        std::vector<std::jthread> senders;
        for (int sender = 0; sender < kLongLines; ++sender) {
            senders.emplace_back([&] {
                const auto end = Clock::now() + kSendingTime;
                const std::string piece(kPieceBytes, 'a');
                std::optional<Connection> connection = Connection::open(attacker, end);
                if (connection && connection->send(kUnfinishedHeader, end)) {
                    for (std::size_t offset = 0; offset < kLongLineBytes && connection->send(piece, end);
                         offset += kPieceBytes) {
                        sent += kPieceBytes;
                    }
                }
                --sending;
            });
        }
        const std::jthread watcher([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                lookAtMemory();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        // The heartbeats go on until the last line is sent whole or refused, and one more after it.
        for (bool last = false; !last;) {
            last = sending == 0;
            const auto milliseconds = timedCall(player.route(), player.account(), "attack.refresh");
            milliseconds ? heartbeats.add(*milliseconds) : void(++unanswered);
            std::this_thread::sleep_for(kPlayerPause);
        }
    }
    lookAtMemory();
    return {{"long_lines", kLongLines},
            {"sent_mb", std::round(static_cast<double>(sent) / 1e6)},
            {"resident_before_mb", std::round(residentBefore)},
            {"resident_most_mb", std::round(residentMost)},
            {"growth_mb", std::round(residentMost - residentBefore)},
            {"heartbeats", heartbeats.count() + unanswered},
            {"heartbeats_unanswered", unanswered},
            {"heartbeat_max_ms", rounded(heartbeats.slowest())},
            {"answered_throughout", unanswered == 0},
            {"alive_at_end", server.isRunning()}};
}

namespace {

/// 64 connections an address, as many as the server allows.
constexpr int kHoldersEach = 64;
constexpr int kBodyAddresses = 20, kAnswerAddresses = 100, kFloodNetworks = 250;
/// The attackers' addresses, 127.0.2.1 on.
constexpr int kFirstHolderAddress = 2 * 256 + 1;
/// Between the numbers of two addresses of the crowd: with 1 they are all of one network, 127.0.2.0/24; with 256 each
/// is the first of a network of its own, 127.0.2.1, 127.0.3.1 and on.
constexpr int kOneNetwork = 1, kNetworkEach = 256;
/// The largest body that the server takes, less its last byte, which never comes.
constexpr std::size_t kLargestBody = 1 << 20;
constexpr int kPipelined = 4;
/// Within the body deadline of 30 s, with the opening of the connections.
constexpr auto kHoldingTime = std::chrono::seconds(15);
constexpr auto kAfterClosing = std::chrono::seconds(10);
constexpr auto kSending = std::chrono::seconds(10);
/// Each flooding header has this many lines of this many bytes, each with its line end, within the server's limits of
/// a header, and never ends.
constexpr int kFloodLines = 90;
constexpr std::size_t kFloodLineBytes = 150;
/// Within the 10 s in which a whole header must come, so that those that the server closes meanwhile it closed for
/// want of memory.
constexpr auto kFloodTime = std::chrono::seconds(8);

/// How a crowd of connections comes.
struct Crowd {
    /// Each with 64 connections.
    int addresses = 0;
    /// The name of its figure.
    std::string what;
    /// Another player sends forms meanwhile.
    bool posting = false;
    int spacing = kOneNetwork;
    std::chrono::seconds holding = kHoldingTime;
    /// With one sender for all, the connections come one after another as fast as the server takes them; by default
    /// each address has a sender of its own, and they all come at once.
    bool oneSender = false;
};

/// The player's requests and the server's memory while the crowd's connections, each opened by `hold`, stay open;
/// then the memory 10 s after they have closed. `hold` gives nothing for a connection that was not opened. The
/// program may open as many files as this one.
Json underHoldingCrowd(const std::string& program, const Crowd& crowdOf,
                       const std::function<std::optional<Connection>(const Route&, const Account& player)>& hold) {
    const int addresses = crowdOf.addresses;
    raiseOpenFileLimit();
    rlimit openFiles{};
    getrlimit(RLIMIT_NOFILE, &openFiles);
    const Folder folder;
    ServerProcess server(program, folder.path(), {.openFiles = openFiles.rlim_cur});
    Player player(server.address());
    std::optional<PostingPlayer> poster;
    if (crowdOf.posting) poster.emplace(server.address());
    MemoryWatch memory(server);
    std::vector<std::optional<Connection>> crowd(static_cast<std::size_t>(addresses) * kHoldersEach);
    const auto start = Clock::now();
    std::atomic<double> sentIn = 0;
    {
        const std::jthread watcher([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                memory.look();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        {
            std::vector<std::jthread> senders;
            const int senderCount = crowdOf.oneSender ? 1 : addresses;
            for (int sender = 0; sender < senderCount; ++sender) {
                senders.emplace_back([&, sender] {
                    for (int address = sender; address < addresses; address += senderCount) {
                        const Route from(server.address(),
                                         loopbackAddress(kFirstHolderAddress + address * crowdOf.spacing));
                        for (int each = 0; each < kHoldersEach; ++each)
                            crowd[static_cast<std::size_t>(address) * kHoldersEach + each] =
                                hold(from, player.account());
                    }
                    const double seconds = millisecondsSince(start) / 1000;
                    for (double most = sentIn; most < seconds && !sentIn.compare_exchange_weak(most, seconds);) {
                    }
                });
            }
            const auto end = Clock::now() + crowdOf.holding;
            std::optional<std::jthread> posts;
            if (poster) posts.emplace([&] { poster->postUntil(end); });
            player.playUntil(end);
        }
        memory.look();
    }
    Json line{{crowdOf.what, crowd.size()}};
    player.addFigures(line);
    if (poster) poster->addFigures(line);
    line["opened"] = std::ranges::count_if(crowd, [](const auto& connection) { return connection.has_value(); });
    // How long the crowd took to come: a connection that came after another's deadline did not hold with it.
    line["sent_in_s"] = std::round(sentIn * 10) / 10;
    line["closed_by_server"] = std::ranges::count_if(
        crowd, [](auto& connection) { return connection.has_value() && connection->isClosedByServer(); });
    crowd.clear();
    std::this_thread::sleep_for(kAfterClosing);
    memory.addFigures(line);
    line["alive_at_end"] = server.isRunning();
    return line;
}

}  // namespace

Json benchmarkHeldBodies(const std::string& program) {
    const std::string header =
        "POST /game_api/ HTTP/1.1\r\nHost: vantrel\r\nContent-Length: " + std::to_string(kLargestBody) + "\r\n\r\n";
    const std::string body(kLargestBody - 1, 'a');
    return underHoldingCrowd(program, {.addresses = kBodyAddresses, .what = "bodies_held", .posting = true},
                             [&](const Route& from, const Account&) {
                                 const auto deadline = Clock::now() + kSending;
                                 std::optional<Connection> connection = Connection::open(from, Clock::now() + kOpening);
                                 // One that the server refuses takes no more of the body.
                                 if (connection && connection->send(header, deadline)) connection->send(body, deadline);
                                 return connection;
                             });
}

Json benchmarkUnreadAnswers(const std::string& program) {
    return underHoldingCrowd(program, {.addresses = kAnswerAddresses, .what = "unread_connections"},
                             [](const Route& from, const Account& player) {
                                 // The largest answer that the game asks for, about 71 KB.
                                 const std::string ask = "GET " + gameTarget(player, "config.get_config") +
                                                         " HTTP/1.1\r\nHost: vantrel\r\n\r\n";
                                 std::string asks;
                                 for (int each = 0; each < kPipelined; ++each) asks += ask;
                                 std::optional<Connection> connection = Connection::open(from, Clock::now() + kOpening);
                                 if (connection) connection->send(asks, Clock::now() + kSending);
                                 return connection;
                             });
}

Json benchmarkHeaderFlood(const std::string& program) {
    std::string header = "POST /login_status/ HTTP/1.1\r\nHost: vantrel\r\n";
    for (int line = 0; line < kFloodLines; ++line) {
        const std::string name = fmt::format("X-Padding-{:02}: ", line);
        header += name + std::string(kFloodLineBytes - name.size() - 2, 'a') + "\r\n";
    }
    const Crowd flood{.addresses = kFloodNetworks,
                      .what = "unfinished_headers",
                      .spacing = kNetworkEach,
                      .holding = kFloodTime,
                      .oneSender = true};
    return underHoldingCrowd(program, flood, [&](const Route& from, const Account&) {
        std::optional<Connection> connection = Connection::open(from, Clock::now() + kOpening);
        if (connection) connection->send(header, Clock::now() + kSending);
        return connection;
    });
}

Json benchmarkChatCrowd(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path(), {.openFiles = kFewOpenFiles});
    Player player(server.address());
    const ChatCrowd crowd(player.route(), kChatCrowdAddresses);

    // Whatever the server closes is opened again, so that as many stay silent throughout.
    std::vector<std::optional<Connection>> silent(kChatCrowd);
    const auto topUp = [&] {
        for (int number = 0; number < kChatCrowd; ++number) {
            std::optional<Connection>& connection = silent[number];
            if (!connection || connection->isClosedByServer()) connection = crowd.open(number);
        }
    };
    topUp();
    Latencies answered;
    std::size_t unanswered = 0;
    {
        const std::jthread attack([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(kBetweenTopUps);
                topUp();
            }
        });
        const std::string heartbeat = gameTarget(player.account(), "attack.refresh");
        for (int count = 0; count < kCrowdedHeartbeats; ++count) {
            const auto milliseconds = timedFetch(player.route(), heartbeat, {}, kHeartbeatPatience);
            milliseconds ? answered.add(*milliseconds) : void(++unanswered);
            std::this_thread::sleep_for(kPlayerPause);
        }
    }
    return {{"open_files", kFewOpenFiles},
            {"silent_chat_connections", kChatCrowd},
            {"addresses", kChatCrowdAddresses},
            {"heartbeats", kCrowdedHeartbeats},
            {"answered_in_2s", answered.count()},
            {"heartbeat_p90_ms", rounded(answered.percentile(90))},
            {"heartbeat_max_ms", rounded(answered.slowest())},
            {"alive_at_end", server.isRunning()}};
}

Json benchmarkChatFrames(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path());
    const ChatCrowd crowd({server.address()}, kAnnouncingAddresses);
    MemoryWatch memory(server);

    std::vector<std::optional<Connection>> announcing(kAnnouncingConnections);
    std::size_t sent = 0;
    for (int number = 0; number < kAnnouncingConnections; ++number) {
        std::optional<Connection>& connection = announcing[number];
        connection = crowd.open(number);
        if (connection && connection->sendNow(kAnnouncedFrame)) ++sent;
    }
    // Time for the server to read what came, well within the 10 s in which a connection must log in.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    memory.look();
    Json line{{"connections", kAnnouncingConnections}, {"addresses", kAnnouncingAddresses}, {"sent", sent}};
    line["closed_by_server"] = std::ranges::count_if(
        announcing, [](auto& connection) { return !connection || connection->isClosedByServer(); });
    announcing.clear();
    std::this_thread::sleep_for(kAfterClosing);
    memory.addFigures(line);
    line["alive_at_end"] = server.isRunning();
    return line;
}

namespace {

/// The crowd of descriptor_crowd: network X (1 to 200) is 127.0.X.0/24, and every connection of it comes from
/// 127.0.X.1, as many as the server lets one address hold.
constexpr int kCrowdNetworks = 200, kHttpEach = 64, kChatEach = 20;
constexpr int kDescriptorHeartbeats = 50, kChatLogins = 10;
/// So that the heartbeats go on past the 10 s in which the crowd's connections must send a request or log in.
constexpr auto kDescriptorPause = std::chrono::milliseconds(300);
/// The crowd's connections a second while it fills the ports, so that the server takes them as they come.
constexpr auto kOpeningPause = std::chrono::microseconds(100);

std::string crowdAddress(int network) { return loopbackAddress(256 * (1 + network) + 1); }

/// Connections of a crowd, each opened again as soon as the server has closed it.
class Reopened {
public:
    Reopened(std::string server, int each)
        : server_(std::move(server)), each_(each), connections_(kCrowdNetworks * each) {}

    /// Opens what is not open; how many it opened.
    int topUp() {
        int opened = 0;
        for (std::size_t number = 0; number < connections_.size(); ++number) {
            std::optional<Connection>& connection = connections_[number];
            if (connection && !connection->isClosedByServer()) continue;
            connection =
                Connection::open({server_, crowdAddress(static_cast<int>(number) / each_)}, Clock::now() + kOpening);
            ++opened;
            std::this_thread::sleep_for(kOpeningPause);
        }
        return opened;
    }

private:
    std::string server_;
    int each_;
    std::vector<std::optional<Connection>> connections_;
};

}  // namespace

Json benchmarkDescriptorCrowd(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path(), {.openFiles = kFewOpenFiles});
    Player player(server.address());
    const int chat = chatPort(player.route());
    const std::optional<Json> login = fetch(player.route(), gameTarget(player.account(), "user.login"));
    if (!login) throw std::runtime_error("the player's game login is unanswered");
    const std::string playerId = (*login)["data"].value("spread_code", "");

    Reopened http(server.address(), kHttpEach), chatCrowd("127.0.0.1:" + std::to_string(chat), kChatEach);
    const int httpOpened = http.topUp();
    const int chatOpened = chatCrowd.topUp();
    Latencies heartbeats, chatLogins;
    std::size_t heartbeatsUnanswered = 0, chatLoginsUnanswered = 0;
    std::atomic<int> reopened = 0;
    {
        // Whatever the server closes comes again, once a second.
        const std::jthread attack([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(kBetweenTopUps);
                reopened += http.topUp() + chatCrowd.topUp();
            }
        });
        const std::string heartbeat = gameTarget(player.account(), "attack.refresh");
        for (int count = 0; count < kDescriptorHeartbeats; ++count) {
            const auto milliseconds = timedFetch(player.route(), heartbeat, {}, kHeartbeatPatience);
            milliseconds ? heartbeats.add(*milliseconds) : void(++heartbeatsUnanswered);
            if (count % (kDescriptorHeartbeats / kChatLogins) == 0) {
                timeChatLogin(chat, kPlayerAddress, playerId, chatLogins, chatLoginsUnanswered);
            }
            std::this_thread::sleep_for(kDescriptorPause);
        }
    }
    return {{"open_files", kFewOpenFiles},
            {"networks", kCrowdNetworks},
            {"silent_http_connections", kCrowdNetworks * kHttpEach},
            {"silent_chat_connections", kCrowdNetworks * kChatEach},
            {"opened_at_first", httpOpened + chatOpened},
            {"reopened", reopened.load()},
            {"heartbeats", kDescriptorHeartbeats},
            {"heartbeats_unanswered", heartbeatsUnanswered},
            {"heartbeat_p90_ms", rounded(heartbeats.percentile(90))},
            {"heartbeat_max_ms", rounded(heartbeats.slowest())},
            {"chat_logins", kChatLogins},
            {"chat_logins_unanswered", chatLoginsUnanswered},
            {"chat_login_p90_ms", rounded(chatLogins.percentile(90))},
            {"chat_login_max_ms", rounded(chatLogins.slowest())},
            {"alive_at_end", server.isRunning()}};
}

namespace {

/// pipelined_crowd: 32 addresses of 127.0.30.0/24, 40 connections from each, more than the HTTP port's half of 2,000
/// open files, 968. The player's status requests are answered on the event loop, without the game.
constexpr rlim_t kPipelinedOpenFiles = 2000;
constexpr int kPipelinedNetwork = 30, kPipelinedAddresses = 32, kPipelinedEach = 40, kPipelinedAsks = 100;
constexpr int kStatusRequests = 30;
constexpr auto kStatusPatience = std::chrono::seconds(1);

/// silent_chatters: 500 accounts from 50 addresses of 127.0.31.0/24, more than the chat port's half of 1,000 open
/// files, 468, each with a game request that proves its address and then its chat login, 8 at a time.
constexpr rlim_t kChattersOpenFiles = 1000;
constexpr int kChattersNetwork = 31, kChatterAddresses = 50, kSilentChatters = 500, kChattersAtOnce = 8;
constexpr int kPlayersChatLogins = 10;

}  // namespace

Json benchmarkPipelinedCrowd(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path(), {.openFiles = kPipelinedOpenFiles});
    Player player(server.address());
    const std::string ask =
        "GET " + gameTarget(player.account(), "config.get_config") + " HTTP/1.1\r\nHost: vantrel\r\n\r\n";
    std::string asks;
    for (int each = 0; each < kPipelinedAsks; ++each) asks += ask;

    // Whatever the server closes is opened again, and asks again; nothing that it sends is read.
    std::vector<std::optional<Connection>> crowd(kPipelinedAddresses * kPipelinedEach);
    const auto topUp = [&] {
        int opened = 0;
        for (std::size_t number = 0; number < crowd.size(); ++number) {
            std::optional<Connection>& connection = crowd[number];
            if (connection && !connection->isClosedUnread()) continue;
            const int address = static_cast<int>(number) % kPipelinedAddresses;
            connection = Connection::open({server.address(), loopbackAddress(256 * kPipelinedNetwork + 1 + address)},
                                          Clock::now() + kOpening);
            if (connection) connection->sendNow(asks);
            ++opened;
        }
        return opened;
    };
    const int openedAtFirst = topUp();
    Latencies answered;
    std::size_t unanswered = 0;
    std::atomic<int> reopened = 0;
    {
        const std::jthread attack([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(kBetweenTopUps);
                reopened += topUp();
            }
        });
        for (int count = 0; count < kStatusRequests; ++count) {
            const auto start = Clock::now();
            const auto milliseconds = timedFetch(player.route(), "/login_status/", "", kStatusPatience);
            milliseconds ? answered.add(*milliseconds) : void(++unanswered);
            std::this_thread::sleep_until(start + kBetweenTopUps);
        }
    }
    return {{"open_files", kPipelinedOpenFiles},
            {"crowd_connections", crowd.size()},
            {"addresses", kPipelinedAddresses},
            {"pipelined_each", kPipelinedAsks},
            {"opened_at_first", openedAtFirst},
            {"reopened", reopened.load()},
            {"status_requests", kStatusRequests},
            {"status_answered_in_1s", answered.count()},
            {"status_p50_ms", rounded(answered.percentile(50))},
            {"status_p90_ms", rounded(answered.percentile(90))},
            {"status_max_ms", rounded(answered.slowest())},
            {"alive_at_end", server.isRunning()}};
}

Json benchmarkSilentChatters(const std::string& program) {
    raiseOpenFileLimit();
    const Folder folder;
    ServerProcess server(program, folder.path(), {.openFiles = kChattersOpenFiles});
    Player player(server.address());
    const int chat = chatPort(player.route());
    const std::optional<Json> login = fetch(player.route(), gameTarget(player.account(), "user.login"));
    if (!login) throw std::runtime_error("the player's game login is unanswered");
    const std::string playerId = (*login)["data"].value("spread_code", "");

    // Each logs in and then says nothing more, nor reads what comes.
    std::vector<std::unique_ptr<Chatter>> chatters(kSilentChatters);
    std::atomic<int> refused = 0;
    {
        std::vector<std::jthread> logging;
        for (int thread = 0; thread < kChattersAtOnce; ++thread) {
            logging.emplace_back([&, thread] {
                for (int number = thread; number < kSilentChatters; number += kChattersAtOnce) {
                    const std::string from = loopbackAddress(256 * kChattersNetwork + 1 + number % kChatterAddresses);
                    try {
                        chatters[number] = std::make_unique<Chatter>(server.address(), chat, from);
                    } catch (const std::exception&) {
                        ++refused;
                    }
                }
            });
        }
    }
    Latencies logins;
    std::size_t unanswered = 0;
    for (int count = 0; count < kPlayersChatLogins; ++count) {
        timeChatLogin(chat, kPlayerAddress, playerId, logins, unanswered);
        std::this_thread::sleep_for(kDescriptorPause);
    }
    return {{"open_files", kChattersOpenFiles},
            {"silent_chatters", kSilentChatters},
            {"addresses", kChatterAddresses},
            {"crowd_logins_refused", refused.load()},
            {"chat_logins", kPlayersChatLogins},
            {"chat_logins_refused", unanswered},
            {"chat_login_p50_ms", rounded(logins.percentile(50))},
            {"chat_login_p90_ms", rounded(logins.percentile(90))},
            {"chat_login_max_ms", rounded(logins.slowest())},
            {"alive_at_end", server.isRunning()}};
}

namespace {

/// Silent chat connections, 20 from each address, as many as may wait for their login, two addresses in each of up to
/// 225 networks (127.0.1.0/24 on); then newcomers from 50 addresses of another network (127.0.250.2 to 127.0.250.51),
/// one after another.
constexpr int kManyOpen = 9000, kFewOpen = 10, kOpenEach = 20, kOpenNetworks = 225;
constexpr int kNewcomers = 2000, kNewcomerAddresses = 50, kNewcomerNetwork = 250;

/// From connecting to the answer of a message sent before the login, in milliseconds; nothing if none came in time.
std::optional<double> timedChatAnswer(const std::string& chat, const std::string& from) {
    const auto start = Clock::now();
    std::optional<Connection> connection = Connection::open({chat, from}, start + kOpening);
    const std::string message = frame(kSay, '\1' + text("hi") + text("targetId"));
    if (!connection || !connection->send(message, start + kOpening)) return std::nullopt;
    if (!connection->isAnswered(start + kOpening)) return std::nullopt;
    return millisecondsSince(start);
}

/// Newcomers' answers while so many chat connections are open.
Latencies newcomersBeside(const std::string& chat, int open) {
    std::vector<std::optional<Connection>> silent(open);
    for (int number = 0; number < open; ++number)
        silent[number] =
            Connection::open({chat, loopbackAddress(256 * (1 + number / kOpenEach) + 1)}, Clock::now() + kOpening);
    Latencies answers;
    for (int number = 0; number < kNewcomers; ++number) {
        const auto milliseconds =
            timedChatAnswer(chat, loopbackAddress(256 * kNewcomerNetwork + 2 + number % kNewcomerAddresses));
        if (milliseconds) answers.add(*milliseconds);
    }
    return answers;
}

}  // namespace

Json benchmarkChatAccepts(const std::string& program) {
    raiseOpenFileLimit();
    Json line{{"newcomers", kNewcomers}};
    // A fresh server for each, within the 10 s in which the silent ones must log in.
    for (const int open : {kFewOpen, kManyOpen}) {
        const Folder folder;
        const ServerProcess server(program, folder.path());
        const std::string chat = "127.0.0.1:" + std::to_string(chatPort(Route(server.address())));
        const Latencies answers = newcomersBeside(chat, open);
        const std::string prefix = "beside_" + std::to_string(open);
        line[prefix + "_answered"] = answers.count();
        line[prefix + "_p50_ms"] = std::round(answers.percentile(50) * 1000) / 1000;
        line[prefix + "_p90_ms"] = std::round(answers.percentile(90) * 1000) / 1000;
    }
    return line;
}
