#include <fmt/core.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>

#include "GrownWorld.h"

#include "Cases.h"
#include "States.h"
#include "store/Database.h"

namespace {

/// Clans, each founded by a player of one /24, and how many players the world holds all told.
struct Size {
    int clans, players;
};
constexpr Size kWorlds[] = {{100, 100}, {2'000, 2'000}, {10'000, 10'000}, {10'000, 100'000}};
constexpr int kFirstGrownId = 100'000;
/// The clan state's own clan is "1", so the game's requests number those founded after it from 102 on.
constexpr int kFirstClanId = 102;
/// 军团, percent-encoded: every clan of the grown world has it, numbered as the game numbers a name that is taken.
constexpr char kClanName[] = "\xe5\x86\x9b\xe5\x9b\xa2", kEncodedName[] = "%E5%86%9B%E5%9B%A2";
constexpr int kBaseLevels = 8;

/// One at a time, a few where they are slow.
constexpr std::size_t kMostAsks = 20, kFewestAsks = 3;
constexpr auto kAskingTime = std::chrono::seconds(15);
constexpr int kAskers = 4;
constexpr auto kCrowdTime = std::chrono::seconds(10);

struct Method {
    const char *name, *method;
    std::string parameters;
    /// Founding needs the founder out of his clan again before the next.
    bool founds = false;
};
const Method kMethods[] = {
    {"clan_rank", "attack.clan_rank", ""},
    {"rank", "attack.rank", ""},
    {"clan_search", "clan.search", std::string("clan_name=") + kEncodedName},
    {"clan_random", "clan.random", ""},
    {"clan_create", "clan.create", std::string("flag=1&desc=&name=") + kEncodedName, true},
    {"opponent_search", "attack.get_attack_before_info", "oid="},
    {"friend_recommend", "friend.recommend_friend", ""},
};

/// A founder of the grown /24, offline and unshielded as hours after he founded his clan, or one more player of the
/// world beyond them, every other one a resident; trophies in steps, so that many tie.
Json grownPlayer(int number, int clans) {
    const std::string id = std::to_string(kFirstGrownId + number);
    const int baseLevel = 1 + number % kBaseLevels;
    Json player{{"id", id}, {"nickname", "玩家" + id}, {"cups", 100 + number % 40 * 25}};
    if (number < clans) {
        player["clan"] = {{"clanId", std::to_string(kFirstClanId + number)}, {"role", 0}};
    } else if (number % 2 == 1) {
        player["resident"] = baseLevel;
        return player;
    }
    player["level"] = 3 * baseLevel;
    player["town"] = Json::array({{{"name", "base"}, {"level", baseLevel}, {"at", {{21, 21}}}}});
    return player;
}

Json grownClan(int number) {
    return {{"id", std::to_string(kFirstClanId + number)},
            {"name", number == 0 ? std::string(kClanName) : kClanName + std::to_string(number + 1)},
            {"flag", number % 16}};
}

std::string askerName(int asker) { return fmt::format("asker{}", asker); }

/// The world, each player as `grow` leaves him.
void installWorld(const std::string& folder, const Size& size, const std::function<void(int, Json&)>& grow) {
    Json others = Json::parse(std::ifstream(STATES_FOLDER "/clan.json")).at("others");
    for (int asker = 0; asker < kAskers; ++asker) {
        others.push_back({{"id", std::to_string(90'000 + asker)},
                          {"account", askerName(asker)},
                          {"nickname", askerName(asker)},
                          {"iron", 1'000'000'000}});
    }
    Json clans = Json::parse(std::ifstream(STATES_FOLDER "/clan.json")).at("clans");
    for (int number = 0; number < size.players; ++number) {
        Json player = grownPlayer(number, size.clans);
        grow(number, player);
        others.push_back(std::move(player));
    }
    for (int number = 0; number < size.clans; ++number) clans.push_back(grownClan(number));
    installState(folder, {{"extends", "clan"}, {"others", others}, {"clans", clans}});
}

/// As the server numbers the replays of a defender's raids, from 1.
std::string replayIdOf(int raid, const std::string& defenderId) { return fmt::format("{}/{}", raid + 1, defenderId); }

/// A replay's scene as the search showed it: the defender's town, with the attacker's drops to fill it to size.
std::string replayOf(const Json& town, int bytes) {
    Json scene{{"town", town}, {"video", {{"soldiers", {{"swordman", Json::array()}}}}}};
    Json& drops = scene["video"]["soldiers"]["swordman"];
    for (int drop = 0; static_cast<int>(scene.dump().size()) < bytes; ++drop) {
        for (int number = 0; number < 50; ++number) drops.insert(drops.end(), {drop % 1800, 3 + drop % 40, number});
    }
    return Json{{"scene", scene.dump()}}.dump();
}

}  // namespace

void installGrownWorld(const std::string& folder, int clanCount, int playerCount) {
    installWorld(folder, {clanCount, playerCount}, [](int, Json&) {});
}

void installLivedInWorld(const std::string& folder, int clans, int players, int raidsEach, int replayBytes) {
    const Json town = Json::parse(std::ifstream(STATES_FOLDER "/maxed.json")).at("player").at("town");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    installWorld(folder, {clans, players}, [&](int number, Json& player) {
        if (!player.contains("resident")) player["town"] = town;
        Json& raids = player["raids"] = Json::array();
        for (int raid = 0; raid < raidsEach; ++raid) {
            raids.push_back({{"attackerId", std::to_string(kFirstGrownId + (number + 1 + raid) % players)},
                             {"time", now - 3600 * (raidsEach - raid)},
                             {"stars", 1},
                             {"replayId", replayIdOf(raid, player["id"])}});
        }
    });

    // As a raid writes its defender after his replay, so that the records lie among the replays as in a world that
    // has been played in.
    const std::string replay = replayOf(town, replayBytes);
    server::Database database(folder + "/data");
    constexpr int kPlayersAWrite = 500;
    for (int first = 0; first < players; first += kPlayersAWrite) {
        std::vector<server::Database::Change> changes;
        for (int number = first; number < std::min(players, first + kPlayersAWrite); ++number) {
            const std::string id = std::to_string(kFirstGrownId + number);
            for (int raid = 0; raid < raidsEach; ++raid) changes.push_back({"replay", replayIdOf(raid, id), replay});
            changes.push_back({"player", id, database.read("player", id)});
        }
        database.write(changes);
    }
}

namespace {

/// One request as the asker sends it; a founding is followed by his leaving, untimed.
std::optional<double> ask(const Route& route, const Account& account, const Method& method) {
    const auto milliseconds = timedCall(route, account, method.method, method.parameters);
    if (method.founds && !timedCall(route, account, "clan.leave")) return std::nullopt;
    return milliseconds;
}

Json worldFigures(const std::string& program, const Size& size) {
    const Folder folder;
    const auto installing = Clock::now();
    installGrownWorld(folder.path(), size.clans, size.players);
    const double installSeconds = millisecondsSince(installing) / 1000;

    const ServerProcess server(program, folder.path() + "/data");
    const Route player(server.address(), kPlayerAddress);
    const Account bystander = logIn(player, "tester", "tester123");
    std::vector<Route> routes;
    std::vector<Account> askers;
    for (int asker = 0; asker < kAskers; ++asker) {
        routes.emplace_back(server.address(), loopbackAddress((11 + asker) * 256 + 1));
        askers.push_back(logIn(routes.back(), askerName(asker), "tester123"));
    }

    // What the program holds once it has loaded the world and logged them in, before anything reads across it.
    Json line{{"clans", size.clans},
              {"players", size.players},
              {"install_s", rounded(installSeconds)},
              {"memory_mb", rounded(server.memory("VmRSS").value_or(0))}};
    const Method* costliest = &kMethods[0];
    double mostMilliseconds = 0;
    for (const Method& method : kMethods) {
        Latencies alone;
        const auto start = Clock::now();
        int unanswered = 0;
        while (alone.count() < kMostAsks && (alone.count() < kFewestAsks || Clock::now() - start < kAskingTime)) {
            // Unanswered within the patience, as the slowest are on the largest world before.
            const auto milliseconds = ask(routes[0], askers[0], method);
            if (!milliseconds) {
                ++unanswered;
                break;
            }
            alone.add(*milliseconds);
        }
        line[method.name] = {{"p50_ms", rounded(alone.percentile(50))}, {"p90_ms", rounded(alone.percentile(90))}};
        if (unanswered > 0) line[method.name]["unanswered"] = unanswered;
        const double cost = unanswered > 0 ? kPatience.count() * 1000.0 : alone.percentile(50);
        if (cost > mostMilliseconds) {
            mostMilliseconds = cost;
            costliest = &method;
        }
    }

    Latencies asked;
    std::mutex askedLock;
    const Sample sample = heartbeatsDuring(
        player, bystander, kAskers,
        [&](int asker, int) {
            const auto milliseconds = ask(routes[asker], askers[asker], *costliest);
            const std::lock_guard locked(askedLock);
            if (milliseconds) asked.add(*milliseconds);
            return true;
        },
        kCrowdTime);
    line["crowd"] = {{"asking", costliest->name},
                     {"asked_p50_ms", rounded(asked.percentile(50))},
                     {"asks", sample.steps},
                     {"heartbeat_p50_ms", rounded(sample.heartbeats.percentile(50))},
                     {"heartbeat_p90_ms", rounded(sample.heartbeats.percentile(90))},
                     {"heartbeats", sample.heartbeats.count()},
                     {"heartbeat_errors", sample.errors}};
    // A line as each world ends, since the largest take minutes before.
    fmt::print(stderr, "grown_world: {}\n", line.dump());
    return line;
}

}  // namespace

Json benchmarkGrownWorld(const std::string& program) {
    Json line;
    for (const Size& size : kWorlds)
        line[fmt::format("clans_{}_players_{}", size.clans, size.players)] = worldFigures(program, size);
    return line;
}
