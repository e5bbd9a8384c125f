#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "Cases.h"
#include "server/Server.h"

namespace {

/// Strangers of one IPv4 /24, 127.0.60.0/24, each account from the next of its addresses.
constexpr int kStrangers = 1'600;
constexpr int kFirstStrangerAddress = 60 * 256 + 1;
constexpr int kAddressesOfTheNetwork = 254;
constexpr int kMakers = 16;
/// The player's heartbeats and a fresh player's, one after the other.
constexpr int kHeartbeatPairs = 100;
constexpr auto kBetweenPairs = std::chrono::milliseconds(20);
constexpr int kInboxReads = 5;
/// Invitations in a saved inbox, as one could hold them before they were bounded.
constexpr int kSavedInvitations = 10'000;
constexpr char kPassword[] = "tester123";
constexpr int kSavedPairs = 12;
constexpr std::chrono::milliseconds kSecondApart{1'100};

std::string strangerAddress(int number) {
    return loopbackAddress(kFirstStrangerAddress + number % kAddressesOfTheNetwork);
}

std::string playerIdOf(const Route& route, const Account& account) {
    const std::optional<Json> login = fetch(route, gameTarget(account, "user.login"));
    if (!login) throw std::runtime_error("a game login is unanswered");
    return (*login)["data"].value("spread_code", "");
}

/// Each stranger makes a quick account and sends the player a friend request; the answers by their text.
std::map<std::string, int> sendRequests(const std::string& server, const std::string& playerId) {
    std::map<std::string, int> answers;
    std::mutex answering;
    std::atomic<int> next = 0;
    {
        std::vector<std::jthread> makers;
        for (int maker = 0; maker < kMakers; ++maker) {
            makers.emplace_back([&] {
                for (int number = next++; number < kStrangers; number = next++) {
                    const Route route(server, strangerAddress(number));
                    std::string answer = "(unanswered)";
                    try {
                        const std::optional<Json> reply =
                            fetch(route, gameTarget(quickAccount(route), "friend.send_invite", "fid=" + playerId));
                        if (reply) answer = (*reply)["data"].is_string() ? (*reply)["data"].get<std::string>() : "";
                    } catch (const std::exception&) {
                        answer = "(no account)";
                    }
                    const std::lock_guard lock(answering);
                    ++answers[answer];
                }
            });
        }
    }
    return answers;
}

struct SideBySide {
    Latencies player, fresh;
};

/// So many pairs, a pause apart.
SideBySide heartbeats(const Route& player, const Account& account, const Route& freshRoute, const Account& fresh,
                      int pairs = kHeartbeatPairs, std::chrono::milliseconds pause = kBetweenPairs) {
    SideBySide sample;
    // The first takes the notices that waited.
    timedCall(player, account, "attack.refresh");
    timedCall(freshRoute, fresh, "attack.refresh");
    const auto beat = [](const Route& route, const Account& of, Latencies& into) {
        if (const auto milliseconds = timedCall(route, of, "attack.refresh")) into.add(*milliseconds);
    };
    // Each first in turn, since the first after a pause wakes the server.
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) beat(player, account, sample.player);
        beat(freshRoute, fresh, sample.fresh);
        if (pair % 2 == 1) beat(player, account, sample.player);
        std::this_thread::sleep_for(pause);
    }
    return sample;
}

Json figuresOf(const SideBySide& sample) {
    const double fresh50 = sample.fresh.percentile(50);
    return {{"player_p50_ms", rounded(sample.player.percentile(50))},
            {"player_p90_ms", rounded(sample.player.percentile(90))},
            {"fresh_p50_ms", rounded(fresh50)},
            {"fresh_p90_ms", rounded(sample.fresh.percentile(90))},
            {"p50_ratio", std::round(sample.player.percentile(50) / std::max(fresh50, 0.1) * 10) / 10},
            {"answered", sample.player.count() + sample.fresh.count()}};
}

/// The saved states' starter, 20000, with that many friend requests waiting, and the same player without them beside
/// him, installed by the server library itself; the program then finds them on disk.
void installFullInbox(const std::string& folder) {
    const std::string states = folder + "/states";
    std::filesystem::copy(STATES_FOLDER, states);
    Json inbox = Json::array();
    for (int number = 0; number < kSavedInvitations; ++number) {
        inbox.push_back(
            {{"type", "friend"}, {"id", std::to_string(100'000 + number)}, {"text", "请求加您为好友"}, {"time", -60}});
    }
    // The same player but for his inbox.
    Json fresh = Json::parse(std::ifstream(states + "/starter.json")).at("player");
    fresh.update({{"id", "20001"}, {"account", "fresh"}});
    std::ofstream(states + "/full-inbox.json")
        << Json{{"extends", "starter"}, {"player", {{"inbox", inbox}}}, {"others", Json::array({fresh})}};
    server::Server server({.dataFolder = folder + "/data"});
    if (!server.start() || !server.installState(states + "/full-inbox.json")) throw std::runtime_error(server.error());
}

/// The same side by side for a player whose saved inbox already holds what strangers sent before the bound: as often as
/// above, and as seldom as a game sends them, so that each one's new time of last sight is saved.
Json savedInboxFigures(const std::string& program) {
    const Folder folder;
    installFullInbox(folder.path());
    const ServerProcess server(program, folder.path() + "/data");
    const Route playerRoute(server.address(), kPlayerAddress), freshRoute(server.address(), kAttackerAddress);
    const Account player = logIn(playerRoute, "tester", kPassword), fresh = logIn(freshRoute, "fresh", kPassword);
    return {{"often", figuresOf(heartbeats(playerRoute, player, freshRoute, fresh))},
            {"each_second", figuresOf(heartbeats(playerRoute, player, freshRoute, fresh, kSavedPairs, kSecondApart))}};
}

}  // namespace

Json benchmarkInvitations(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const Route playerRoute(server.address(), kPlayerAddress), freshRoute(server.address(), kAttackerAddress);
    const Account player = quickAccount(playerRoute);
    const std::string playerId = playerIdOf(playerRoute, player);

    Json line;
    line["before"] = figuresOf(heartbeats(playerRoute, player, freshRoute, quickAccount(freshRoute)));
    const auto sending = Clock::now();
    Json answers = Json::object();
    for (const auto& [answer, count] : sendRequests(server.address(), playerId)) answers[answer] = count;
    line["requests"] = kStrangers;
    line["answers"] = answers;
    line["sending_s"] = rounded(millisecondsSince(sending) / 1000);
    line["after"] = figuresOf(heartbeats(playerRoute, player, freshRoute, quickAccount(freshRoute)));

    Latencies inboxReads;
    std::size_t inboxBytes = 0;
    for (int read = 0; read < kInboxReads; ++read) {
        const auto start = Clock::now();
        const auto reply = fetchReply(playerRoute, gameTarget(player, "invite.get_invite"));
        if (!reply) continue;
        inboxReads.add(millisecondsSince(start));
        inboxBytes = reply->body.size();
    }
    line["inbox_bytes"] = inboxBytes;
    line["inbox_p50_ms"] = rounded(inboxReads.percentile(50));
    line["saved_10000"] = savedInboxFigures(program);
    return line;
}
