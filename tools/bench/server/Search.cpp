#include <fstream>
#include <thread>

#include "Cases.h"
#include "States.h"

namespace {

constexpr int kWorlds[] = {1'000, 10'000};
constexpr int kFirstExtraId = 100'000;
constexpr int kBaseLevels = 8;
// Today's search on the larger world takes seconds, so the searches stop after a while.
constexpr std::size_t kMostSearches = 15, kFewestSearches = 3;
constexpr auto kSearchingTime = std::chrono::seconds(40);
constexpr int kHeartbeatTrials = 3;

/// Registered, offline and unshielded, so that every one of them is a candidate: every other one a real player, the
/// rest residents, at every base level.
Json extraPlayer(int number) {
    const std::string id = std::to_string(kFirstExtraId + number);
    const int baseLevel = 1 + (number / 2) % kBaseLevels;
    Json player{{"id", id}, {"nickname", "玩家" + id}};
    if (number % 2 == 1) {
        player["resident"] = baseLevel;
    } else {
        player["level"] = 3 * baseLevel + number % 3;
        player["cups"] = 30 * baseLevel * baseLevel;
        player["town"] = Json::array({{{"name", "base"}, {"level", baseLevel}, {"at", {{21, 21}}}}});
    }
    return player;
}

/// The clan world with more players.
void installWorld(const std::string& folder, int extraPlayers) {
    // A state's own "others" replace those of the one it extends.
    Json others = Json::parse(std::ifstream(STATES_FOLDER "/clan.json")).at("others");
    for (int number = 0; number < extraPlayers; ++number) others.push_back(extraPlayer(number));
    installState(folder, {{"extends", "clan"}, {"others", others}});
}

Json searchFigures(const std::string& program, int extraPlayers) {
    const Folder folder;
    const auto installing = std::chrono::steady_clock::now();
    installWorld(folder.path(), extraPlayers);
    const double installMilliseconds = millisecondsSince(installing);

    const ServerProcess server(program, folder.path() + "/data");
    const std::string& address = server.address();
    const Account attacker = logIn(address, "tester", "tester123");
    const Account bystander = logIn(address, "li", "tester123");
    const auto search = [&] { return timedCall(address, attacker, "attack.get_attack_before_info", "oid="); };
    if (!search()) throw std::runtime_error("the search is refused");

    Latencies searches;
    const auto start = std::chrono::steady_clock::now();
    while (searches.count() < kMostSearches &&
           (searches.count() < kFewestSearches || std::chrono::steady_clock::now() - start < kSearchingTime)) {
        const auto milliseconds = search();
        if (!milliseconds) throw std::runtime_error("a search is refused");
        searches.add(*milliseconds);
    }

    // A quarter of the way into a search of the usual length, so that the heartbeat meets it however fast it is.
    const std::chrono::duration<double, std::milli> intoTheSearch(searches.percentile(50) / 4);
    Latencies heartbeats;
    for (int trial = 0; trial < kHeartbeatTrials; ++trial) {
        const std::jthread searching(search);
        std::this_thread::sleep_for(intoTheSearch);
        const auto milliseconds = timedCall(address, bystander, "attack.refresh");
        if (!milliseconds) throw std::runtime_error("the heartbeat is refused");
        heartbeats.add(*milliseconds);
    }
    return {{"median_ms", rounded(searches.percentile(50))},
            {"p90_ms", rounded(searches.percentile(90))},
            {"searches", searches.count()},
            {"heartbeat_during_search_max_ms", rounded(heartbeats.slowest())},
            {"install_ms", rounded(installMilliseconds)}};
}

}  // namespace

Json benchmarkSearch(const std::string& program) {
    Json line;
    for (const int extraPlayers : kWorlds)
        line["plus_" + std::to_string(extraPlayers)] = searchFigures(program, extraPlayers);
    const double smaller = line["plus_1000"]["median_ms"], larger = line["plus_10000"]["median_ms"];
    line["median_ratio"] = std::round(larger / std::max(smaller, 0.1) * 10) / 10;
    return line;
}
