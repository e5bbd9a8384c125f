#include <atomic>
#include <mutex>
#include <thread>

#include "Cases.h"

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
                note(timedCall(route_, account_, "attack.refresh"));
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
    std::size_t unanswered_ = 0;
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
