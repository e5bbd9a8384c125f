#include <fmt/core.h>

#include <ctime>
#include <fstream>

#include "Cases.h"
#include "States.h"

namespace {

constexpr int kInBattle[] = {0, 2'000, 10'000};
/// As many attackers in every world, so that the worlds differ only in their battles; and twice as many that may be
/// attacked, at the searcher's base level and those beside it.
constexpr int kAttackers = 10'000, kCandidates = 20'000;
constexpr int kFirstCandidateId = 100'000, kFirstAttackerId = 200'000;
/// The clan state's player has a base of level 5.
constexpr int kNearestLevel = 4, kLevelsNear = 3;
constexpr int kSearches = 21;
/// A battle holds its town for two minutes after the attacker's game was last heard from.
constexpr int kBattleSeconds = 120;

Json candidate(int number) {
    const std::string id = std::to_string(kFirstCandidateId + number);
    const int baseLevel = kNearestLevel + number % kLevelsNear;
    return {{"id", id},
            {"nickname", "玩家" + id},
            {"level", 3 * baseLevel},
            {"cups", 30 * baseLevel * baseLevel},
            {"town", Json::array({{{"name", "base"}, {"level", baseLevel}, {"at", {{21, 21}}}}})}};
}

/// Online, at base level 1 so that he is nobody's candidate; attacking the candidate of his number if he is among the
/// first of them.
Json attacker(int number, int inBattle, std::int64_t seen) {
    const std::string id = std::to_string(kFirstAttackerId + number);
    Json player{{"id", id}, {"nickname", "玩家" + id}, {"lastSeen", seen}};
    if (number < inBattle) player["attack"] = {{"defenderId", std::to_string(kFirstCandidateId + number)}};
    return player;
}

Json searchFigures(const std::string& program, int inBattle) {
    const Folder folder;
    Json others = Json::parse(std::ifstream(STATES_FOLDER "/clan.json")).at("others");
    for (int number = 0; number < kCandidates; ++number) others.push_back(candidate(number));
    // As the server's clock reads it.
    const std::int64_t seen = std::time(nullptr);
    for (int number = 0; number < kAttackers; ++number) others.push_back(attacker(number, inBattle, seen));
    installState(folder.path(), {{"extends", "clan"}, {"others", others}});

    const ServerProcess server(program, folder.path() + "/data");
    const Route player(server.address(), kPlayerAddress);
    const Account searcher = logIn(player, "tester", "tester123");
    Latencies searches;
    // The first is left out: before, it sorted every player into the pools.
    for (int search = 0; search <= kSearches; ++search) {
        const auto milliseconds = timedCall(player, searcher, "attack.get_attack_before_info", "oid=");
        if (!milliseconds) throw std::runtime_error("a search is refused");
        if (search > 0) searches.add(*milliseconds);
    }
    if (std::time(nullptr) - seen >= kBattleSeconds) throw std::runtime_error("the battles ended before the searches");
    return {{"p50_ms", rounded(searches.percentile(50))}, {"p90_ms", rounded(searches.percentile(90))}};
}

}  // namespace

Json benchmarkSearchBesideBattles(const std::string& program) {
    Json line;
    for (const int inBattle : kInBattle) {
        line[fmt::format("in_battle_{}", inBattle)] = searchFigures(program, inBattle);
        fmt::print(stderr, "search_beside_battles: {}\n", line.dump());
    }
    const double none = line["in_battle_0"]["p50_ms"];
    for (const int inBattle : kInBattle) {
        if (inBattle == 0) continue;
        Json& figures = line[fmt::format("in_battle_{}", inBattle)];
        const double p50 = figures["p50_ms"];
        figures["p50_ratio"] = std::round(p50 / std::max(none, 0.1) * 100) / 100;
        figures["p50_more_ms"] = rounded(p50 - none);
    }
    return line;
}
