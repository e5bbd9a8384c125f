#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "Cases.h"
#include "server/Server.h"
#include "store/Database.h"

namespace {

/// Idle players to raid, numbered from 30000, with the accounts "defender0" on: two series of raids, each of a player
/// of his own, whom it shields, and one more for a real battle.
constexpr int kRaids = 40, kDefenders = 2 * kRaids + 1;
constexpr int kFirstDefender = 30000;
/// Hero drops, three numbers each: to fill a result to nearly the megabyte that the front took of any body, and to
/// about 75 KB, within what it takes of a raid's result since each method's form is bounded.
constexpr int kMegabyteOfDrops = 90'000, kDropsWithinTheBound = 8'000;
constexpr int kRealDrops = 5;
constexpr char kPassword[] = "tester123";
constexpr auto kSettling = std::chrono::seconds(1);

/// The saved states' starter, 20000, who attacks with his hero 100, beside idle players on new players' bases,
/// installed by the server library itself; the program then finds them on disk.
void installDefenders(const std::string& folder) {
    const std::string states = folder + "/states";
    std::filesystem::copy(STATES_FOLDER, states);
    Json others = Json::array();
    for (int number = 0; number < kDefenders; ++number) {
        others.push_back({{"id", std::to_string(kFirstDefender + number)},
                          {"account", "defender" + std::to_string(number)},
                          {"nickname", "守方" + std::to_string(number)}});
    }
    std::ofstream(states + "/defenders.json")
        << Json{{"extends", "starter"}, {"player", {{"heroes", {{"100", Json::object()}}}}}, {"others", others}};
    server::Server server({.dataFolder = folder + "/data"});
    if (!server.start() || !server.installState(states + "/defenders.json")) throw std::runtime_error(server.error());
}

/// A result as the game writes it, with the drops given and as much of the base destroyed as shields it.
Json resultWith(const Json& army) {
    return {{"base_data", 0},
            {"army_data", army},
            {"map_data", Json::object()},
            {"tomb_data", Json::array()},
            {"user_data", {{"oil", 0}, {"iron", 0}, {"per", 100}, {"cup", 0}, {"stars", 3}, {"skill_points", 0}}}};
}

Json armyOf(const std::string& group, const std::string& name, int drops) {
    Json numbers = Json::array();
    for (int drop = 0; drop < drops; ++drop) numbers.insert(numbers.end(), {drop % 1800, 3 + drop % 40, 3});
    Json army{{"hero", Json::object()},
              {"soldiers", Json::object()},
              {"spells", Json::object()},
              {"clan", {{"self", 0}, {"other", 0}}},
              {"end", 1800}};
    army[group][name] = numbers;
    return army;
}

double megabytesOf(const std::string& file) { return static_cast<double>(std::filesystem::file_size(file)) / 1e6; }

double megabytesIn(const std::string& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.is_regular_file()) bytes += file.file_size();
    }
    return static_cast<double>(bytes) / 1e6;
}

/// Opens an attack by search, then posts its result as the game does; the defender, or nothing if none was shown, and
/// the refusal, if any: its text, or its status where it came before the game.
std::optional<std::string> raid(const Route& route, const Account& attacker, const Json& result, std::string& refusal) {
    const std::optional<Json> scene = fetch(route, gameTarget(attacker, "attack.get_attack_before_info", "oid="));
    if (!scene || (*scene)["return_code"] != 0) return std::nullopt;
    const std::string defender = (*scene)["data"]["user_data"].value("other_uid", "");
    const std::string target =
        gameTarget(attacker, "attack.attack_after_result", "oid=" + defender + "&index=-1&result=" + result.dump());
    const std::optional<Reply> reply = fetchReply(route, "/game_api/", target.substr(target.find('?') + 1));
    if (!reply || reply->status != 200) {
        refusal = reply ? "HTTP " + std::to_string(reply->status) : "(unanswered)";
    } else {
        const Json answer = Json::parse(reply->body);
        refusal = answer["return_code"] == 0 ? "" : answer["data"].dump();
    }
    return defender;
}

struct Viewing {
    bool shown = false;
    double milliseconds = 0;
    std::size_t bytes = 0;
    Json video;
};

/// The defender's newest replay, as his battle log shows it.
Viewing newestReplay(const Route& route, const std::string& defenderId) {
    const Account defender =
        logIn(route, "defender" + std::to_string(std::stoi(defenderId) - kFirstDefender), kPassword);
    Viewing viewing;
    const auto log = fetch(route, gameTarget(defender, "attack.record"));
    if (!log || (*log)["data"]["record"].empty()) return viewing;
    const auto start = Clock::now();
    const auto reply = fetchReply(route, gameTarget(defender, "attack.view_video", "index=0&end="));
    viewing.milliseconds = millisecondsSince(start);
    if (!reply || reply->status != 200) return viewing;
    const Json body = Json::parse(reply->body);
    viewing.shown = body.value("return_code", 1) == 0;
    viewing.bytes = reply->body.size();
    if (viewing.shown) viewing.video = body["data"]["video"];
    return viewing;
}

/// Raids as many idle players one after another, each with the same result: how they were answered, and how much the
/// server's memory and its files grew.
Json raidSeries(ServerProcess& server, const std::string& data, const Route& route, const Account& attacker,
                int heroDrops) {
    const Json result = resultWith(armyOf("hero", "100", heroDrops));
    std::this_thread::sleep_for(kSettling);
    const double residentBefore = server.memory("VmRSS").value_or(0), filesBefore = megabytesIn(data);
    Json answers = Json::object();
    std::optional<std::string> firstRaided;
    Latencies raids;
    for (int number = 0; number < kRaids; ++number) {
        std::string refusal;
        const auto start = Clock::now();
        const std::optional<std::string> defender = raid(route, attacker, result, refusal);
        raids.add(millisecondsSince(start));
        if (!defender) throw std::runtime_error("no defender was shown");
        if (!firstRaided) firstRaided = defender;
        const std::string answer = refusal.empty() ? "taken" : refusal;
        answers[answer] = answers.value(answer, 0) + 1;
    }
    std::this_thread::sleep_for(kSettling);
    const Viewing first = newestReplay(route, *firstRaided);
    return {{"result_bytes", result.dump().size()},
            {"raids", kRaids},
            {"answers", answers},
            {"raid_p50_ms", rounded(raids.percentile(50))},
            {"resident_growth_mb", rounded(server.memory("VmRSS").value_or(0) - residentBefore)},
            {"files_growth_mb", rounded(megabytesIn(data) - filesBefore)},
            {"first_defender_replay",
             {{"shown", first.shown}, {"bytes", first.bytes}, {"view_ms", rounded(first.milliseconds)}}}};
}

}  // namespace

Json benchmarkRaidReplays(const std::string& program) {
    const Folder folder;
    installDefenders(folder.path());
    const std::string data = folder.path() + "/data";
    Json line;
    std::optional<ServerProcess> server(std::in_place, program, data);
    const Route route(server->address(), kAttackerAddress);
    const Account attacker = logIn(route, "tester", kPassword);
    line["megabyte"] = raidSeries(*server, data, route, attacker, kMegabyteOfDrops);
    line["within_the_form_bound"] = raidSeries(*server, data, route, attacker, kDropsWithinTheBound);

    // A real battle of five swordmen, which the defender's log replays as he was raided.
    std::string refusal;
    const Json real = resultWith(armyOf("soldiers", "swordman", kRealDrops));
    const std::optional<std::string> defender = raid(route, attacker, real, refusal);
    const Viewing viewed = defender ? newestReplay(route, *defender) : Viewing{};
    line["real_battle"] = {
        {"taken", defender && refusal.empty()},
        {"replays_its_drops", viewed.shown && viewed.video["soldiers"] == real["army_data"]["soldiers"]},
        {"bytes", viewed.bytes},
        {"view_ms", rounded(viewed.milliseconds)}};

    server.reset();
    const auto restart = Clock::now();
    server.emplace(program, data);
    line["restart_ms"] = rounded(millisecondsSince(restart));
    line["files_mb"] = rounded(megabytesIn(data));
    return line;
}

namespace {

/// Players away from their games, numbered from 30000, for 4 raiders of one /24, each with the hero 100.
constexpr int kIdlePlayers = 1000, kRaiders = 4;
constexpr auto kRaiding = std::chrono::seconds(40);

void installRaiders(const std::string& folder) {
    const std::string states = folder + "/states";
    std::filesystem::copy(STATES_FOLDER, states);
    Json others = Json::array();
    for (int number = 0; number < kIdlePlayers; ++number)
        others.push_back(
            {{"id", std::to_string(kFirstDefender + number)}, {"nickname", "守方" + std::to_string(number)}});
    const Json hero = {{"100", Json::object()}};
    for (int number = 1; number < kRaiders; ++number) {
        others.push_back(
            {{"id", std::to_string(20000 + number)}, {"account", "raider" + std::to_string(number)}, {"heroes", hero}});
    }
    std::ofstream(states + "/raiders.json")
        << Json{{"extends", "starter"}, {"player", {{"account", "raider0"}, {"heroes", hero}}}, {"others", others}};
    server::Server server({.dataFolder = folder + "/data"});
    if (!server.start() || !server.installState(states + "/raiders.json")) throw std::runtime_error(server.error());
}

/// Each raider searches and sends the same result as soon as the last answer has come, for the whole time: how the
/// results were answered, how many players they were taken on, and how much the server's memory and its files grew.
Json raidFlatOut(ServerProcess& server, const std::string& data, const std::vector<Route>& routes,
                 const std::vector<Account>& raiders, const Json& result) {
    std::this_thread::sleep_for(kSettling);
    const double residentBefore = server.memory("VmRSS").value_or(0), filesBefore = megabytesIn(data);
    const double databaseBefore = megabytesOf(data + "/server.db");
    std::mutex lock;
    Json answers = Json::object();
    std::set<std::string> raided;
    Latencies raids;
    const auto end = Clock::now() + kRaiding;
    std::vector<std::thread> threads;
    for (int number = 0; number < kRaiders; ++number) {
        threads.emplace_back([&, number] {
            while (Clock::now() < end) {
                std::string refusal;
                const auto start = Clock::now();
                const std::optional<std::string> defender = raid(routes[number], raiders[number], result, refusal);
                const double milliseconds = millisecondsSince(start);
                const std::string answer = !defender ? "no opponent shown" : refusal.empty() ? "taken" : refusal;
                const std::lock_guard guard(lock);
                raids.add(milliseconds);
                answers[answer] = answers.value(answer, 0) + 1;
                if (defender && refusal.empty()) raided.insert(*defender);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::this_thread::sleep_for(kSettling);
    return {{"answers", answers},
            {"players_raided", raided.size()},
            {"raid_p50_ms", rounded(raids.percentile(50))},
            {"resident_growth_mb", rounded(server.memory("VmRSS").value_or(0) - residentBefore)},
            {"files_growth_mb", rounded(megabytesIn(data) - filesBefore)},
            {"of_which_the_database_mb", rounded(megabytesOf(data + "/server.db") - databaseBefore)}};
}

}  // namespace

Json benchmarkRaiders(const std::string& program) {
    const Folder folder;
    installRaiders(folder.path());
    const std::string data = folder.path() + "/data";
    ServerProcess server(program, data);
    std::vector<Route> routes;
    std::vector<Account> raiders;
    for (int number = 0; number < kRaiders; ++number) {
        routes.emplace_back(server.address(), loopbackAddress(11 * 256 + 1 + number));
        raiders.push_back(logIn(routes.back(), "raider" + std::to_string(number), kPassword));
    }
    Json nothing = resultWith(armyOf("hero", "100", 0));
    nothing["user_data"].update({{"per", 0}, {"stars", 0}});
    Json withAHero = resultWith(armyOf("hero", "100", 1));
    withAHero["user_data"].update({{"per", 10}, {"stars", 0}});
    return {{"idle_players", kIdlePlayers},
            {"raiders", kRaiders},
            {"seconds", kRaiding.count()},
            {"nothing_dropped", raidFlatOut(server, data, routes, raiders, nothing)},
            {"a_hero_dropped", raidFlatOut(server, data, routes, raiders, withAHero)}};
}

namespace {

/// Players who search once each and then send nothing more, numbered from 40000 with the accounts "searcher0" on,
/// from 8 addresses of one /24, each on the town of the saved state `maxed`, so that each is shown a whole one. Their
/// passwords are hashed cheaply as they are installed, so that each first request takes a moment: what is measured is
/// what their searches leave behind.
constexpr int kSilentSearchers = 10'000, kFirstSearcher = 40'000, kSearchingAddresses = 8;
/// How far the program's clock is then moved on: past the longest that a battle's game can be silent (10 minutes),
/// and a minute more.
constexpr char kLater[] = "+660";
/// Another player's heartbeats after it, in each of which the server may end what has lapsed.
constexpr int kLaterHeartbeats = 6'000;

void installSearchers(const std::string& folder) {
    const std::string states = folder + "/states";
    std::filesystem::copy(STATES_FOLDER, states);
    const Json town = Json::parse(std::ifstream(states + "/maxed.json"))["player"]["town"];
    Json others = Json::array();
    for (int number = 0; number < kSilentSearchers; ++number) {
        others.push_back({{"id", std::to_string(kFirstSearcher + number)},
                          {"account", "searcher" + std::to_string(number)},
                          {"nickname", "玩家" + std::to_string(number)},
                          {"town", town}});
    }
    std::ofstream(states + "/searchers.json") << Json{{"extends", "starter"}, {"others", others}};
    server::Server server({.dataFolder = folder + "/data", .cheapPasswords = true});
    if (!server.start() || !server.installState(states + "/searchers.json")) throw std::runtime_error(server.error());
}

/// With the program stopped: how many stored players have an attack open, and how much of the file those take.
Json openAttacksIn(const std::string& data) {
    server::Database database(data);
    int count = 0;
    std::size_t bytes = 0;
    for (const auto& [id, body] : database.read("player")) {
        const Json player = Json::parse(body);
        if (!player.contains("attack") || player["attack"].is_null()) continue;
        ++count;
        bytes += player["attack"].dump().size();
    }
    return {{"open_attacks", count}, {"their_mb", rounded(static_cast<double>(bytes) / 1e6)}};
}

}  // namespace

Json benchmarkSilentSearches(const std::string& program) {
    const Folder folder;
    installSearchers(folder.path());
    const std::string data = folder.path() + "/data", clock = folder.path() + "/clock";
    std::ofstream(clock) << "+0\n";
    std::optional<ServerProcess> server(std::in_place, program, data, Launch{.clockFile = clock});
    std::this_thread::sleep_for(kSettling);
    const double residentAtStart = server->memory("VmRSS").value_or(0);
    const double databaseAtStart = megabytesOf(data + "/server.db");

    std::atomic<int> shown = 0;
    std::vector<std::thread> threads;
    for (int address = 0; address < kSearchingAddresses; ++address) {
        threads.emplace_back([&, address] {
            const Route route(server->address(), loopbackAddress(13 * 256 + 1 + address));
            for (int number = address; number < kSilentSearchers; number += kSearchingAddresses) {
                const Account searcher = logIn(route, "searcher" + std::to_string(number), kPassword);
                if (timedCall(route, searcher, "attack.get_attack_before_info", "oid=")) ++shown;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::this_thread::sleep_for(kSettling);
    Json line{{"searchers", kSilentSearchers},
              {"bases_shown", shown.load()},
              // Not the memory that the searches took: the program reuses what it freed after loading.
              {"database_growth_mb", rounded(megabytesOf(data + "/server.db") - databaseAtStart)}};

    std::ofstream(clock) << kLater << "\n";
    const Route player(server->address(), kPlayerAddress);
    const Account tester = logIn(player, "tester", kPassword);
    Latencies heartbeats;
    for (int beat = 0; beat < kLaterHeartbeats; ++beat) {
        if (const auto milliseconds = timedCall(player, tester, "attack.refresh")) heartbeats.add(*milliseconds);
    }
    server->stop(std::chrono::seconds(60));
    server.reset();
    Json later = openAttacksIn(data);
    later.update({{"heartbeat_p50_ms", rounded(heartbeats.percentile(50))},
                  {"heartbeat_p99_ms", rounded(heartbeats.percentile(99))}});

    server.emplace(program, data, Launch{.clockFile = clock});
    std::this_thread::sleep_for(kSettling);
    later["restarted_resident_growth_mb"] = rounded(server->memory("VmRSS").value_or(0) - residentAtStart);
    line["minutes_later"] = later;
    return line;
}
