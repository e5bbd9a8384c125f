#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "ServerTest.h"
#include "common/Refusal.h"
#include "config/Config.h"
#include "config/DefaultFolder.h"
#include "game/Game.h"
#include "game/ResultSenders.h"
#include "game/SavedState.h"
#include "play/BattleReport.h"
#include "server-allocations/FailingNew.h"
#include "state/Player.h"

namespace {

Json report(int stars, int percent, int loot, int swordmen) {
    Json result = Json::parse(R"({"base_data": 0,
        "army_data": {"hero": {}, "soldiers": {"swordman": []}, "spells": {}, "clan": {"self": 0, "other": 0}, "end": 500}})");
    for (int tick = 0; tick < swordmen; ++tick) {
        for (const int number : {tick, 3, 4}) result["army_data"]["soldiers"]["swordman"].push_back(number);
    }
    result["user_data"] = {{"oil", loot}, {"iron", loot},   {"per", percent},
                           {"cup", 9999}, {"stars", stars}, {"skill_points", 9999}};
    return result;
}

class Battles : public ServerTest {
protected:
    /// Expects a map that the game can load; gives the number of its objects by name.
    std::map<std::string, int> census(const Json& map) {
        if (config_.is_null()) config_ = call("config.get_config");
        std::map<std::string, int> counts;
        std::set<std::pair<int, int>> taken;
        for (const auto& [m, row] : map.items()) {
            for (const auto& [n, record] : row.items()) {
                const Json& kind = config_.at(record["type"].get<std::string>()).at(record["name"].get<std::string>());
                EXPECT_TRUE(kind.contains(record["lv"].dump())) << record;
                ++counts[record["name"]];
                const int side = kind["space"];
                for (int i = 0; i < side * side; ++i) {
                    const std::pair tile(std::stoi(m) + i / side, std::stoi(n) + i % side);
                    EXPECT_TRUE(taken.insert(tile).second && std::max(tile.first, tile.second) < 46) << record;
                }
            }
        }
        EXPECT_EQ(counts["base"], 1);
        return counts;
    }

    Json config_;
};

TEST_F(Battles, EverySavedStateLoadsAndFindsAnOpponent) {
    for (const auto& file : std::filesystem::directory_iterator(SOURCE_FOLDER "/tests/journeys/states")) {
        SCOPED_TRACE(file.path());
        given(file.path().stem());
        census(call("map.get_map", "fid=")["map"]);
        census(call("attack.get_attack_before_info", "oid=")["map"]);
    }
}

TEST_F(Battles, TheCampaignCanBePlayedThroughAndGetsHarder) {
    given("new");
    std::set<std::string> layouts;
    std::vector<int> guns;
    for (int mission = 0; mission <= 50; ++mission) {
        const std::string mid = "mid=" + std::to_string(mission);
        refused("mission.get_attack_before_info", "mid=" + std::to_string(mission + 1));
        const Json scene = call("mission.get_attack_before_info", mid);
        auto counts = census(scene["map"]);
        EXPECT_GT(counts["oil_refinery"], 0) << mid;
        guns.push_back(counts["machine_gun"] + counts["twomode_gun"] + counts["cannon"]);
        layouts.insert(scene["map"].dump());
        ASSERT_TRUE(post("mission.attack_after_result", mid, report(1, 60, 0, 0)));
    }
    EXPECT_EQ(layouts.size(), 51u);
    for (int mission = 10; mission <= 50; mission += 10) EXPECT_GT(guns[mission], guns[mission - 10]);
    EXPECT_EQ(call("mission.get_mission_stars")["mission"].size(), 51u);
}

TEST_F(Battles, AMissionGivesItsLootOnceAndKeepsTheBestStars) {
    given("starter", R"({"player": {"oil": 0, "iron": 0}})");
    EXPECT_FALSE(post("mission.attack_after_result", "mid=2", report(3, 100, 100, 0)));
    const int loot = call("mission.get_attack_before_info", "mid=2")["user_data"]["oil"];
    EXPECT_FALSE(post("mission.attack_after_result", "mid=1", report(3, 100, 100, 0)));
    EXPECT_FALSE(post("mission.attack_after_result", "mid=2", report(3, 100, 100, 11)));
    EXPECT_FALSE(post("mission.attack_after_result", "mid=2", Json{{"user_data", 1}}));
    EXPECT_FALSE(post("mission.attack_after_result", "mid=2", report(2, 70, 100, 4), "127.0.0.2"));
    EXPECT_TRUE(post("mission.attack_after_result", "mid=2", report(2, 70, 100, 4)));
    EXPECT_FALSE(post("mission.attack_after_result", "mid=2", report(2, 70, 100, 4)));
    EXPECT_EQ(me().troops["swordman"], 6);

    EXPECT_EQ(call("mission.get_attack_before_info", "mid=2")["user_data"]["oil"], loot - 100);
    EXPECT_TRUE(post("mission.attack_after_result", "mid=2", report(0, 10, 999999, 0)));
    EXPECT_EQ(me().oil, loot);
    EXPECT_EQ(call("mission.get_mission_stars")["mission"], Json({3, 3, 2, 0}));
}

TEST_F(Battles, EachSearchCostsIronEndsTheShieldAndShowsSomeoneElse) {
    given("starter", R"({"player": {"shieldEnd": 5000}})");
    Json last;
    for (int search = 1; search <= 10; ++search) {
        const Json opponent = call("attack.get_attack_before_info", "oid=")["user_data"];
        EXPECT_EQ(opponent["self_iron"], 2500 - 30 * search);
        EXPECT_NE(opponent["other_uid"], last["other_uid"]);
        last = opponent;
    }
    EXPECT_TRUE(
        post("attack.attack_after_result", "index=-1&oid=" + last["other_uid"].get<std::string>(), report(0, 5, 0, 1)));
    const Json player = call("user.login");
    EXPECT_EQ(player["cup"], 40 + last["other_cup"].get<int>());
    EXPECT_EQ(player["protect_time"], 0);
}

// As the game pays it: never below nothing, and never more left than the stores hold.
TEST_F(Battles, ASearchIsPaidAsTheGamePaysIt) {
    given("starter", R"({"player": {"iron": 10}})");
    EXPECT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["self_iron"], 0);

    given("starter", R"({"player": {"iron": 1000000}})");
    const Json opponent = call("attack.get_attack_before_info", "oid=")["user_data"];
    EXPECT_LT(opponent["self_max_iron"], 1000000 - 30);
    EXPECT_EQ(opponent["self_iron"], opponent["self_max_iron"]);
    EXPECT_EQ(me().iron, opponent["self_max_iron"]);
}

TEST_F(Battles, ATownHasOneAttackerAtATime) {
    const auto opponent = [this] { return call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"]; };
    given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
    given("starter", R"({"player": {"id": "30001", "account": "first"}})");
    EXPECT_EQ(opponent(), "30000");
    given("starter");
    EXPECT_NE(opponent(), "30000");

    // The first attacker has gone silent. Both may now be found, but nobody twice running.
    wait(600);
    EXPECT_TRUE((opponent() == "30000") != (opponent() == "30000"));
}

// A battle holds its town for as long as the attacker's game is heard from, however long that is, and ends with its
// result, with the attacker's next login, or as his game goes silent.
TEST_F(Battles, ABattleHoldsItsTownUntilItEnds) {
    const auto opponent = [this] { return call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"]; };
    const struct {
        const char* what;
        std::function<void()> end;
        bool endsIt;
    } cases[] = {
        {"a heartbeat", [this] { call("attack.refresh"); }, false},
        {"the result",
         [this] { EXPECT_TRUE(post("attack.attack_after_result", "index=-1&oid=30000", report(0, 5, 0, 1))); }, true},
        {"a login", [this] { call("user.login"); }, true},
        {"silence", [this] { wait(120); }, true},
    };
    for (const auto& [what, end, endsIt] : cases) {
        SCOPED_TRACE(what);
        // Each anew, as none of them has attacked; the one who searches last online, so that only the victim is shown.
        const server::Credentials other = given("starter", Json{{"player", {{"lastSeen", now_.load()}}}}.dump());
        given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
        const server::Credentials attacker = given("starter", R"({"player": {"id": "30001", "account": "first"}})");
        EXPECT_EQ(opponent(), "30000");
        for (int beat = 0; beat < 5; ++beat) {
            wait(100);
            account_ = attacker;
            call("attack.refresh");
            account_ = other;
            EXPECT_NE(opponent(), "30000") << beat;
        }
        account_ = attacker;
        end();
        account_ = other;
        // The silent attacker may be shown too, but nobody twice running.
        const Json first = opponent(), second = opponent();
        EXPECT_EQ(first == "30000" || second == "30000", endsIt) << first << ", " << second;
    }
}

// An open attack ends as a login would end it once its game has been silent for longer than any battle can last,
// whatever it attacks, and the scene that it keeps goes from memory and from the file; one whose game sends its
// heartbeats goes on for as long as they come. Kept, a search's scene is 4 to 21.5 KB that no battle will ever need.
TEST_F(Battles, AnAttackLeftByASilentGameEndsAndItsSceneGoes) {
    const auto attacker = [this](const std::string& id, const Json& others) {
        const Json player{{"id", id}, {"account", "a" + id}, {"lastSeen", now_.load()}};
        return given("starter", Json{{"player", player}, {"others", others}}.dump());
    };
    const server::Credentials beating = attacker("30001", Json::parse(R"([{"id": "30010"}, {"id": "30011"}])"));
    const Json beatingsVictim = call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"];
    const struct {
        const char* what;
        const char *open, *opened, *result, *closed;
    } silent[] = {
        {"a raid on a player", "attack.get_attack_before_info", "oid=", "attack.attack_after_result", "index=-1&oid="},
        {"a raid on a resident", "attack.get_attack_before_info", "oid=", "attack.attack_after_result",
         "index=-1&oid="},
        {"a campaign level", "mission.get_attack_before_info", "mid=0", "mission.attack_after_result", "mid=0"},
    };
    std::vector<server::Credentials> accounts;
    std::vector<std::string> victims;
    for (const auto& each : silent) {
        accounts.push_back(attacker("3002" + std::to_string(accounts.size()), Json::array()));
        victims.push_back(call(each.open, each.opened)["user_data"].value("other_uid", ""));
    }
    EXPECT_EQ(victims[0], beatingsVictim == "30010" ? "30011" : "30010");
    EXPECT_LT(std::stoi(victims[1]), 20000) << victims[1];

    account_ = beating;
    for (int beat = 0; beat * 30 <= server::Player::kLongestSilentBattle + 60; ++beat) {
        wait(30);
        call("attack.refresh");
    }
    for (int restart = 0; restart < 2; ++restart) {
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            SCOPED_TRACE(silent[i].what);
            account_ = accounts[i];
            const Json reply = sendResult(silent[i].result, silent[i].closed + victims[i], report(3, 100, 500, 1));
            EXPECT_EQ(reply["data"].value("msg", ""), "没有正在进行的战斗") << reply;
            // He keeps what he had, as after a login.
            EXPECT_EQ(call("user.login")["cup"], 40);
        }
        server_.stop();
        EXPECT_EQ(
            query(folder_ + "/server.db",
                  "SELECT id FROM documents WHERE kind = 'player' AND json_extract(body, '$.attack') IS NOT NULL"),
            std::vector<std::string>{"30001"});
        ASSERT_TRUE(server_.start()) << server_.error();
    }
    account_ = beating;
    EXPECT_TRUE(post("attack.attack_after_result", "index=-1&oid=" + beatingsVictim.get<std::string>(),
                     report(3, 100, 500, 1)));
}

// Attacks still open when the server stops lapse by the same rule after the next start, and their network's own
// turns end them and their scenes with no request from anybody, more than a start's first transaction ends.
TEST_F(Battles, AttacksOpenAtAStopLapseAfterTheNextStartWithoutARequest) {
    std::vector<std::string> silent;
    for (int each = 0; each < 4; ++each) {
        const std::string id = std::to_string(30001 + each);
        Json player{{"player", {{"id", id}, {"account", "silent" + id}}}};
        if (each == 0)
            player["others"] = Json::parse(R"([{"id": "30010"}, {"id": "30011"}, {"id": "30012"},
                                                          {"id": "30013"}])");
        given("starter", player.dump());
        ASSERT_NE(call("attack.get_attack_before_info", "oid=")["user_data"].value("other_uid", ""), "");
        silent.push_back(id);
    }
    const auto open = [this] {
        server_.stop();
        return query(folder_ + "/server.db",
                     "SELECT id FROM documents WHERE kind = 'player' AND "
                     "json_extract(body, '$.attack.scene') IS NOT NULL ORDER BY id");
    };
    ASSERT_EQ(open(), silent);
    wait(server::Player::kLongestSilentBattle + 1);
    ASSERT_TRUE(server_.start()) << server_.error();
    // The turns take a moment each, and nothing tells from outside when they are over.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(open(), std::vector<std::string>{});
}

// Silence counts from the last request that proved the account's password, whatever it asked: a refused one, or one
// without the password, keeps nothing open.
TEST_F(Battles, AnAttackLapsesByTheLastRequestThatProvedThePassword) {
    constexpr int kBound = server::Player::kLongestSilentBattle;
    const struct {
        const char* what;
        std::vector<std::pair<int, std::function<void()>>> steps;
        bool taken;
    } cases[] = {
        {"silent for as long as a battle can be", {{kBound - 1, [] {}}}, true},
        {"silent for longer", {{kBound, [] {}}}, false},
        {"a start on the way",
         {{kBound - 1, [this] { call("attack.start_attack", "oid=30000"); }}, {kBound - 1, [] {}}},
         true},
        {"a refused request on the way",
         {{kBound - 1, [this] { refused("build.levelup", "x=0&y=0"); }}, {1, [] {}}},
         false},
        {"a stranger's result on the way",
         {{kBound - 1,
           [this] {
               EXPECT_FALSE(post("attack.attack_after_result", "index=-1&oid=30000", report(0, 0, 0, 1), "127.0.0.2"));
           }},
          {1, [] {}}},
         false},
    };
    const server::Credentials bystander = given("starter", Json{{"player", {{"lastSeen", now_.load()}}}}.dump());
    for (const auto& [what, steps, taken] : cases) {
        SCOPED_TRACE(what);
        given("starter", R"({"player": {"id": "30001", "account": "first"}, "others": [{"id": "30000"}]})");
        const server::Credentials attacker = account_;
        ASSERT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");
        for (const auto& [silence, step] : steps) {
            wait(silence);
            // Another game's request, in which what has lapsed ends.
            account_ = bystander;
            call("attack.refresh");
            account_ = attacker;
            step();
        }
        EXPECT_EQ(post("attack.attack_after_result", "index=-1&oid=30000", report(0, 5, 0, 1)), taken);
    }
}

// A town is kept from other attackers only while its attacker's game runs; residents take any number at once, and the
// player's own open attack does not stand in the way of revenge.
TEST_F(Battles, OnlySomeoneElsesRunningAttackKeepsATownFromBeingAttacked) {
    const struct {
        std::string attacker, defender;
        int silentFor;
        /// Whether a search shows the defender; unknown where it is one of many residents.
        std::optional<bool> found;
        bool mayBeAvenged;
    } cases[] = {
        {"30001", "30000", 0, false, false},
        {"30001", "30000", 600, true, true},
        // Just shown, so not shown again.
        {"20000", "30000", 0, false, true},
        {"30001", "10002", 0, std::nullopt, true},
    };
    for (const auto& [attacker, defender, silentFor, found, mayBeAvenged] : cases) {
        SCOPED_TRACE(attacker + " attacks " + defender + ", silent for " + std::to_string(silentFor));
        Json state{{"player", {{"lastSeen", now_.load()}}},
                   {"others", {{{"id", "30001"}, {"shieldEnd", 3600}}}},
                   {"raids", {{{"by", defender}, {"ago", 600}, {"report", report(1, 40, 0, 1)}}}}};
        if (defender == "30000") state["others"].push_back({{"id", "30000"}});
        Json& attacking = attacker == "20000" ? state["player"] : state["others"][0];
        attacking.update({{"attack", {{"defenderId", defender}}}, {"lastSeen", now_ - silentFor}});
        given("starter", state.dump());

        if (mayBeAvenged) {
            call("attack.revenge", "avenger_id=" + defender);
        } else {
            EXPECT_EQ(refused("attack.revenge", "avenger_id=" + defender), "对方正在被攻击，请稍后再试");
        }
        const Json shown = call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"];
        if (found) {
            EXPECT_EQ(shown == defender, *found) << shown;
        }
    }
}

// The search looks at every player once: a world ten times larger made it a hundred and fifty times slower or more
// when each candidate's attackers were looked for among all players again. Looking once, it is three to five times
// slower, and the bound leaves room for a machine busy with other tests.
TEST_F(Battles, ASearchGrowsWithTheWorldNoFasterThanTheWorld) {
    const auto quickestSearch = [this](int othersFrom, int othersTo) {
        Json others = Json::array();
        for (int id = othersFrom; id < othersTo; ++id) others.push_back({{"id", std::to_string(id)}});
        given("starter", Json{{"player", {{"iron", 1'000'000}}}, {"others", others}}.dump());
        auto quickest = std::chrono::steady_clock::duration::max();
        for (int round = 0; round < 10; ++round) {
            const auto start = std::chrono::steady_clock::now();
            call("attack.get_attack_before_info", "oid=");
            quickest = std::min(quickest, std::chrono::steady_clock::now() - start);
        }
        return std::chrono::duration<double>(quickest).count();
    };
    const double small = quickestSearch(40'000, 41'000);
    const double large = quickestSearch(41'000, 50'000);
    EXPECT_LT(large, 40 * small) << small << " s with 1,000 others, " << large << " s with 10,000";
}

TEST_F(Battles, ARaidIsFeltLoggedReplayedAndAvenged) {
    const auto defender = given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
    given("starter", R"({"player": {"oil": 0, "research": {"swordman": 3}}})");
    const Json scene = call("attack.get_attack_before_info", "oid=");
    ASSERT_EQ(scene["user_data"]["other_uid"], "30000");
    EXPECT_EQ(scene["user_data"]["other_oil"], 500);
    EXPECT_EQ(scene["map"]["21"]["27"]["resource"], 100);

    Json result = report(3, 100, 999999, 10);
    result["map_data"] =
        Json::parse(R"({"21": {"27": {"hp": 0, "resources": 100}, "16": {"hp": 99999}}, "1": {"1": {"hp": 0}}})");
    result["tomb_data"] = Json::parse("[[19.0, 18.0], [21, 21], [99, 3]]");
    result["padding"] = std::string(20000, 'x');
    EXPECT_FALSE(post("attack.attack_after_result", "oid=10001&index=-1", result));
    // The result comes without a password, so it is taken only from where the base was shown.
    EXPECT_FALSE(post("attack.attack_after_result", "oid=30000&index=-1", result, "127.0.0.2"));
    ASSERT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", result));
    const Json winner = call("user.login");
    EXPECT_EQ(winner["oil"], scene["user_data"]["attack_award"] ? 1800 : 600);
    EXPECT_EQ(winner["cup"], 40 + 24);
    EXPECT_EQ(winner["skill_points"], 1);
    EXPECT_NE(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");

    account_ = defender;
    const Json loser = call("user.login");
    EXPECT_EQ(loser["oil"], 2000);
    EXPECT_EQ(loser["cup"], 40 - 24);
    EXPECT_EQ(loser["protect_time"], now_ + 16 * 3600);
    const Json home = call("map.get_map", "fid=");
    EXPECT_EQ(home["map"]["21"]["27"]["hp"], 0);
    EXPECT_FALSE(home["map"]["21"]["16"].contains("hp"));
    EXPECT_FALSE(objectAt(21, 27).contains("hp"));
    EXPECT_EQ(home["tomb"], Json::parse("[[19, 18]]"));
    call("build.clear_tomb");
    call("build.gain", "x=21&y=27");
    EXPECT_EQ(me().oil, 2000 + 80 + 100);

    const Json log = call("attack.record");
    EXPECT_EQ(log["last_record_num"], 1);
    EXPECT_EQ(log["record"][0]["soldiers"], Json::parse(R"({"swordman": {"10": 3}})"));
    const Json replay = call("attack.view_video", "index=0&end=");
    EXPECT_EQ(replay["map"], scene["map"]);
    EXPECT_EQ(replay["video"]["soldiers"], result["army_data"]["soldiers"]);
    EXPECT_EQ(replay["video"]["level_info"]["soldiers"]["swordman"], 3);
    EXPECT_FALSE(replay["video"].contains("clan"));

    EXPECT_EQ(refused("attack.revenge", "avenger_id=20000"), "对方正在线上，不能攻击");
    wait(600);
    call("attack.revenge", "avenger_id=20000");
    call("attack.get_attack_before_info", "oid=20000");
    EXPECT_TRUE(post("attack.attack_after_result", "oid=20000&index=0", report(0, 5, 0, 1)));
    EXPECT_EQ(call("attack.record")["record"][0]["revenge"], false);
    refused("attack.get_attack_before_info", "oid=20000");
}

/// A phone that moves from its Wi-Fi to mobile data during a battle: shown the base from one network, it sends its
/// heartbeat, with the password, and its result from another.
class MovingGame : public Battles {
protected:
    static constexpr char kMobile[] = "127.0.1.1";

    void heartbeatFrom(const std::string& address) {
        EXPECT_EQ(fetch(server_.address(), gameQuery(account_, "attack.refresh"), {}, address).body["return_code"], 0);
    }
    /// Opens a raid on the victim, from the Wi-Fi.
    void raid() {
        given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
        given("starter");
        ASSERT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");
    }
    /// Whether the player's raid has been taken: his trophies after three stars, or as they were.
    bool isTaken() {
        const int cups = call("user.login")["cup"];
        EXPECT_TRUE(cups == 40 || cups == 40 + 24) << cups;
        return cups == 40 + 24;
    }
};

TEST_F(MovingGame, AResultIsTakenWhereTheGameHasGivenItsPasswordSinceTheBaseWasShown) {
    raid();
    heartbeatFrom(kMobile);
    EXPECT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", report(3, 100, 0, 1), kMobile));
    EXPECT_TRUE(isTaken());
}

TEST_F(MovingGame, AResultThatComesBeforeItsHeartbeatIsTakenWithIt) {
    raid();
    // The answer is a refusal, since it is not taken yet, and says why.
    const Json held = sendResult("attack.attack_after_result", "oid=30000&index=-1", report(3, 100, 0, 1), kMobile);
    EXPECT_NE(held["return_code"], 0);
    EXPECT_NE(held["data"]["msg"], "没有正在进行的战斗");
    EXPECT_EQ(me().troops["swordman"], 10);
    heartbeatFrom(kMobile);
    EXPECT_EQ(me().troops["swordman"], 9);
    EXPECT_TRUE(isTaken());
    // Once.
    heartbeatFrom(kMobile);
    EXPECT_EQ(me().troops["swordman"], 9);

    // The campaign's the same way, once the game has gone back to the Wi-Fi.
    wait(60);
    call("mission.get_attack_before_info", "mid=1");
    EXPECT_FALSE(post("mission.attack_after_result", "mid=1", report(3, 100, 0, 1), kMobile));
    heartbeatFrom(kMobile);
    EXPECT_EQ(call("mission.get_mission_stars")["mission"][0], 3);
}

TEST_F(MovingGame, AStrangersResultIsNeverTakenAndHarmsNoAttack) {
    raid();
    constexpr char kStranger[] = "127.0.2.1";
    EXPECT_FALSE(post("attack.attack_after_result", "oid=30000&index=-1", report(0, 0, 0, 1), kStranger));
    // Nor by the heartbeats of the player's game, wherever it goes.
    heartbeatFrom("127.0.0.1");
    heartbeatFrom(kMobile);
    call("attack.start_attack", "oid=30000");
    EXPECT_EQ(me().troops["swordman"], 10);
    EXPECT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", report(3, 100, 0, 1), kMobile));
    EXPECT_TRUE(isTaken());
}

// A stranger who knows an account's name sends results for it from a crowd of addresses of his network.
TEST(HeldResults, AStrangersCrowdHoldsItsShareAndNeverThePlayersOwn) {
    constexpr std::size_t kLongest = 389 << 10, kEach = kLongest + server::Parameters::kLongestForm;
    server::ProvenAddresses proofs;
    server::ResultSenders senders(proofs, 8 * kEach);
    server::Parameters result;
    result.set("method", "attack.attack_after_result");
    result.set("result", std::string(kLongest, 'x'));
    const server::Seconds now = 1'800'000'000;
    senders.shown("7", now);
    ASSERT_TRUE(senders.hold("7", server::ClientKey::of("10.0.0.1"), result, now));
    for (int address = 1; address <= 100; ++address)
        senders.hold("7", server::ClientKey::of("10.9.9." + std::to_string(address)), result, now + 1);
    EXPECT_LE(senders.heldBytes(), 8 * kEach);
    EXPECT_EQ(senders.heldCount(), 8u);
    ASSERT_NE(senders.heldFrom("7", "10.0.0.1", now + 1), nullptr);
    // Held for its time from the present after the clock is set back an hour, and no longer.
    EXPECT_NE(senders.heldFrom("7", "10.0.0.1", now - 3600), nullptr);
    EXPECT_EQ(senders.heldFrom("7", "10.0.0.1", now - 3600 + server::ResultSenders::kHeldFor + 1), nullptr);
    EXPECT_EQ(senders.heldCount(), 0u);
    EXPECT_EQ(senders.heldBytes(), 0u);
}

// A newer result from the same address takes the place of the one held, but only once it is held itself: where memory
// fails on the way, whichever allocation it is, the one held before stays as it was.
TEST(HeldResults, ANewerResultThatMemoryFailsLeavesTheOneHeldFromItsAddress) {
    server::ProvenAddresses proofs;
    const server::ClientKey sender = server::ClientKey::of("10.0.0.1");
    const server::Seconds now = 1'800'000'000;
    const auto resultOf = [](const std::string& text) {
        server::Parameters result;
        result.set("method", "attack.attack_after_result");
        result.set("result", text);
        return result;
    };
    const server::Parameters first = resultOf("the first result"), newer = resultOf("the newer result, held after");
    for (std::size_t nth = 0; nth < 40; ++nth) {
        server::ResultSenders senders(proofs);
        senders.shown("7", now);
        ASSERT_TRUE(senders.hold("7", sender, first, now));
        const std::size_t bytesOfFirst = senders.heldBytes();
        failAllocation(nth);
        bool threw = false;
        try {
            EXPECT_TRUE(senders.hold("7", sender, newer, now));
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool hasFailed = stopFailing();
        EXPECT_EQ(threw, hasFailed) << nth;
        const server::Parameters* held = senders.heldFrom("7", "10.0.0.1", now);
        ASSERT_NE(held, nullptr) << nth;
        EXPECT_EQ(held->raw("result"), threw ? "the first result" : "the newer result, held after") << nth;
        EXPECT_EQ(senders.heldCount(), 1u) << nth;
        EXPECT_TRUE(!threw || senders.heldBytes() == bytesOfFirst) << nth;
        if (!hasFailed) break;
    }
}

// The log keeps a defender's newest 20 raids, each with its replay.
TEST_F(Battles, TheBattleLogKeepsItsNewestRaidsAndTheirReplays) {
    Json raids = Json::array();
    for (int raid = 0; raid < 20; ++raid)
        raids.push_back({{"by", "10002"}, {"ago", 2000 - raid}, {"report", report(0, 10, 0, 1)}});
    const auto defender =
        given("starter", Json{{"player", {{"id", "30000"}, {"account", "victim"}}}, {"raids", raids}}.dump());
    given("starter");
    ASSERT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");
    ASSERT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", report(0, 10, 0, 1)));

    account_ = defender;
    const Json log = call("attack.record")["record"];
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log[0]["attacker_id"], "20000");
    EXPECT_EQ(log[19]["attack_time"], now_ - 1999);
    EXPECT_EQ(call("attack.view_video", "index=19")["video"]["soldiers"]["swordman"].size(), 3u);
}

/// Drops of a kind, each at a tick of its own on the same tile.
Json drops(int count) {
    Json numbers = Json::array();
    for (int drop = 0; drop < count; ++drop) numbers.insert(numbers.end(), {drop, 10, 20});
    return numbers;
}

/// The defender's count of defences, as his achievements show it.
int defences(const Json& progress) {
    for (const auto& [key, entry] : progress["achievement"].items()) {
        if (entry["info"].get<std::string>().starts_with("成功防御")) return entry["cur_point"];
    }
    ADD_FAILURE() << "no achievement counts defences";
    return -1;
}

// A game that shows a base and sends its result before anything is dropped, as its end button lets it, has fought no
// battle: it loses the attacker his trophies, as the game shows, and the defender gains them and counts a defence, as
// from any defeat. Nothing else of his changes: his stores and shield, and his log, with the real raids in it and their
// replays.
TEST_F(Battles, ARaidThatDroppedNothingGivesTheDefenderOnlyTheTrophies) {
    const auto defender = given("starter", R"({"player": {"id": "30000", "account": "victim"},
        "raids": [{"by": "10002", "ago": 600, "report": {"base_data": 0, "army_data": {"hero": {}, "soldiers":
            {"swordman": [0, 3, 4]}, "spells": {}, "clan": {"self": 0, "other": 0}, "end": 500},
            "user_data": {"oil": 0, "iron": 0, "per": 10, "stars": 0}}}]})");
    const Json before = call("user.login");
    const int defended = defences(call("attack.refresh"));
    const Json replay = call("attack.view_video", "index=0&end=");
    // Away from his game, so that he may be found.
    wait(600);

    given("starter", R"({"player": {"oil": 0, "iron": 0}})");
    const int held = call("user.login")["cup"];
    Json nothing = report(3, 100, 999, 0);
    nothing["map_data"] = Json::parse(R"({"21": {"27": {"hp": 0, "resources": 100}}})");
    for (int raid = 0; raid < 25; ++raid) {
        wait(1);
        const Json opponent = call("attack.get_attack_before_info", "oid=")["user_data"];
        ASSERT_EQ(opponent["other_uid"], "30000") << raid;
        ASSERT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", nothing)) << raid;
    }
    const Json attacker = call("user.login");
    EXPECT_EQ(attacker["cup"], 0);
    EXPECT_EQ(attacker["oil"], 0);

    account_ = defender;
    const Json after = call("user.login");
    EXPECT_EQ(after["cup"], before["cup"].get<int>() + held);
    for (const char* figure : {"oil", "iron", "protect_time"}) EXPECT_EQ(after[figure], before[figure]) << figure;
    // The achievement counts up to its first tier, 20 defences.
    EXPECT_EQ(defences(call("attack.refresh")), std::min(defended + 25, 20));
    const Json log = call("attack.record");
    ASSERT_EQ(log["record"].size(), 1u);
    EXPECT_EQ(log["record"][0]["attacker_id"], "10002");
    EXPECT_EQ(call("attack.view_video", "index=0&end="), replay);
}

// A defeat moves the trophies that the attacker lost to the defender, whether or not anything was dropped: an attacker
// with fewer than the stake loses what he has, and the defender gains that, as his log says.
TEST_F(Battles, ADefenderGainsTheTrophiesThatTheAttackerLost) {
    const struct {
        const char* what;
        int cups, swordmen;
    } cases[] = {
        {"a defeat", 100, 1},
        {"a defeat of an attacker with few trophies", 3, 1},
        {"a raid that dropped nothing", 100, 0},
        {"a raid that dropped nothing by an attacker with few trophies", 3, 0},
    };
    for (const auto& [what, cups, swordmen] : cases) {
        SCOPED_TRACE(what);
        const auto defender = given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
        const int before = call("user.login")["cup"];
        wait(600);
        given("starter", Json{{"player", {{"cups", cups}}}}.dump());
        const Json opponent = call("attack.get_attack_before_info", "oid=")["user_data"];
        ASSERT_EQ(opponent["other_uid"], "30000");
        ASSERT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", report(0, 10, 0, swordmen)));
        const int lost = cups - call("user.login")["cup"].get<int>();
        EXPECT_EQ(lost, std::min(cups, -opponent["other_cup"].get<int>()));

        account_ = defender;
        EXPECT_EQ(call("user.login")["cup"], before + lost);
        const Json log = call("attack.record")["record"];
        ASSERT_EQ(log.size(), swordmen > 0 ? 1u : 0u);
        if (swordmen > 0) {
            EXPECT_EQ(log[0]["cup"], lost);
        }
    }
}

// A game searches, shows the base and fights at least the battle that it sends, and after each result it shows the
// field for a second and a half before it may go home and search again: its raids come a second or more apart on the
// server's clock, a few at once where the network held some back. Raids on other players that come faster are
// refused until their second comes, and the attack stays open meanwhile; those on the computer's players are not
// counted. A clock set back, as a system's may be, holds up none of them and the pace goes on from the present.
TEST_F(Battles, RaidsOnOtherPlayersComeNoFasterThanAGameSendsThem) {
    Json withAHero = report(0, 10, 0, 0);
    withAHero["army_data"]["hero"]["100"] = drops(1);
    const Json withNothing = report(0, 0, 0, 0);
    std::vector<int> quickest;
    for (int raid = 0; raid < 20; ++raid) quickest.push_back(1 + raid % 2);
    const struct {
        const char* who;
        std::vector<int> waits;
        Json result;
        bool victimShielded;
        std::vector<int> taken;
    } cases[] = {
        {"a game at its quickest", quickest, withAHero, false, std::vector<int>(20, 1)},
        {"a game whose results the network held back", {0, 0, 0, 2, 1, 2}, withAHero, false, {1, 1, 1, 1, 1, 1}},
        {"a raider", {0, 0, 0, 0, 0, 0, 1, 0, 1, 0}, withAHero, false, {1, 1, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"a raider who drops nothing", std::vector<int>(10, 0), withNothing, false, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"a raider of the computer's players", std::vector<int>(10, 0), withAHero, true, std::vector<int>(10, 1)},
        // Set back an hour just after three at once, the clock then reads 60, 600 and 1,800 seconds past the step.
        {"a game after the server's clock is set back an hour",
         {0, 0, 0, 60 - 3600, 540, 1200, 0, 0, 0},
         withAHero,
         false,
         {1, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const auto& [who, waits, result, victimShielded, taken] : cases) {
        SCOPED_TRACE(who);
        given("starter",
              Json{{"player", {{"id", "30000"}, {"account", "victim"}, {"shieldEnd", victimShielded ? 3600 : 0}}}}
                  .dump());
        given("starter", R"({"player": {"heroes": {"100": {}}}})");
        std::vector<int> answers;
        std::string open;
        for (const int seconds : waits) {
            wait(seconds);
            // A refused result leaves its attack open for the same result a moment later.
            if (open.empty()) open = call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"];
            EXPECT_EQ(open == "30000", !victimShielded);
            const Json reply = sendResult("attack.attack_after_result", "index=-1&oid=" + open, result);
            answers.push_back(reply["return_code"] == 0);
            if (answers.back()) {
                open.clear();
            } else {
                EXPECT_EQ(reply["data"].value("msg", ""), "进攻太频繁，请稍后再试") << reply;
            }
        }
        EXPECT_EQ(answers, taken);
    }
}

// The game drops each troop and spell in stock once, each hero that it offers once and at most three of them, and the
// clan's troops once if there are any; a result that drops more is refused and changes nothing, and the attack stays
// open for the real one. Heroes and the clan's release were taken as they came, so that a result could carry a megabyte
// of them into the defender's replay.
TEST_F(Battles, DropsBeyondTheArmyTakenInAreRefused) {
    const Json army{{"soldiers", {{"swordman", drops(10)}, {"rifleman", drops(5)}}},
                    {"spells", {{"skill_1", drops(2)}}},
                    {"hero", {{"100", drops(1)}, {"101", drops(1)}, {"102", drops(1)}}},
                    {"clan", {{"self", {{"", drops(1)}}}, {"other", 0}}},
                    {"end", 1800}};
    const struct {
        const char* what;
        Json change;
        bool withClanTroops;
        std::string refusal;
    } cases[] = {
        {"one troop more", {{"soldiers", {{"swordman", drops(11)}}}}, true, "刀兵数量不足"},
        {"a troop not in stock", {{"soldiers", {{"tank", drops(1)}}}}, true, "坦克数量不足"},
        {"one spell more", {{"spells", {{"skill_1", drops(3)}}}}, true, "空投炸弹数量不足"},
        {"a hero twice", {{"hero", {{"100", drops(2)}}}}, true, "疾风剑士数量不足"},
        {"a hero a hundred times", {{"hero", {{"101", drops(100)}}}}, true, "铁锤队长数量不足"},
        {"a hero not owned", {{"hero", {{"104", drops(1)}}}}, true, "您没有这位英雄"},
        {"four heroes", {{"hero", {{"103", drops(1)}}}}, true, "无法派出更多英雄!"},
        {"the clan's troops without any", {}, false, ""},
        {"the clan's troops twice", {{"clan", {{"self", {{"", drops(2)}}}, {"other", 0}}}}, true, "战斗结果格式错误"},
        {"exactly the army", {}, true, ""},
    };
    for (const auto& [what, change, withClanTroops, refusal] : cases) {
        SCOPED_TRACE(what);
        given("starter", R"({"player": {"id": "30000", "account": "victim"}})");
        Json attacker{
            {"troops", {{"swordman", 10}, {"rifleman", 5}}},
            {"spells", {{"skill_1", 2}}},
            {"heroes",
             {{"100", Json::object()}, {"101", Json::object()}, {"102", Json::object()}, {"103", Json::object()}}}};
        if (withClanTroops) attacker["clanTroops"] = {{"swordman", {{"1", 4}}}};
        given("starter", Json{{"player", attacker}}.dump());
        ASSERT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");

        Json result = report(1, 50, 0, 0);
        result["army_data"] = army;
        if (!change.is_null()) result["army_data"].update(change, true);
        const server::PlayerSummary before = me();
        const Json reply = sendResult("attack.attack_after_result", "oid=30000&index=-1", result);
        if (refusal.empty()) {
            EXPECT_EQ(reply["return_code"], 0) << reply;
            EXPECT_TRUE(me().troops.empty());
            continue;
        }
        EXPECT_NE(reply["return_code"], 0);
        EXPECT_EQ(reply["data"].is_string() ? reply["data"].get<std::string>() : reply["data"].value("msg", ""),
                  refusal);
        EXPECT_TRUE(me() == before);
        result["army_data"] = army;
        EXPECT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", result));
    }
}

/// A result of the starter's army that releases the clan's troops.
Json withClanRelease(Json result) {
    result["army_data"]["clan"]["self"] = {{"", drops(1)}};
    return result;
}

// The game offers the clan's troops by the list of the last map that it loaded, which may be minutes old: a player's
// game counts as away two minutes after its last request, and an attacker may meet and kill his clan's troops then, but
// it loads his town again only after three minutes away. Its release of troops that are gone takes nothing; the result
// was refused whole, with the loot, trophies and stars of the battle. So was a new account's release of none at all.
TEST_F(Battles, AReleaseOfClanTroopsThatAreGoneTakesNothingAndRefusesNothing) {
    const auto away = given("starter", R"({"player": {"id": "30000", "account": "away", "oil": 0,
        "clanTroops": {"swordman": {"1": 4}}}})");
    ASSERT_FALSE(call("map.get_map", "fid=")["storage"]["other"].empty());
    call("attack.refresh");
    wait(server::Player::kOnlineSpan + 1);

    given("starter");
    ASSERT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "30000");
    Json metThem = report(0, 20, 0, 1);
    metThem["army_data"]["clan"]["other"] = 4;
    ASSERT_TRUE(post("attack.attack_after_result", "oid=30000&index=-1", metThem));

    wait(60);
    const auto third = given("starter", R"({"player": {"id": "30001", "account": "third"}})");
    account_ = away;
    const Json scene = call("attack.get_attack_before_info", "oid=");
    ASSERT_EQ(scene["user_data"]["other_uid"], "30001");
    EXPECT_TRUE(scene["self_storage"]["other"].empty());
    const int oil = me().oil;
    const Json reply =
        sendResult("attack.attack_after_result", "oid=30001&index=-1", withClanRelease(report(3, 100, 300, 10)));
    ASSERT_EQ(reply["return_code"], 0) << reply;
    EXPECT_TRUE(me().troops.contains("rifleman") && !me().troops.contains("swordman"));
    EXPECT_EQ(me().oil, oil + (scene["user_data"]["attack_award"] ? 3 : 1) * 300);
    const Json raidedAway = call("attack.record")["record"][0];
    const int cups = call("user.login")["cup"];

    account_ = third;
    const Json raid = call("attack.record")["record"][0];
    EXPECT_EQ(raid["attacker_id"], "30000");
    EXPECT_EQ(raid["stars"], 3);
    EXPECT_EQ(raid["oil"], 300);
    EXPECT_EQ(raid["clan_soldier"], false);
    EXPECT_LT(raid["cup"], 0);
    EXPECT_EQ(call("user.login")["cup"], 40 + raid["cup"].get<int>());
    EXPECT_EQ(cups, 40 + raidedAway["cup"].get<int>() - raid["cup"].get<int>());

    // A new account that never had any, in the campaign and in a raid.
    given("new");
    call("mission.get_attack_before_info", "mid=0");
    EXPECT_TRUE(post("mission.attack_after_result", "mid=0", withClanRelease(report(1, 60, 0, 0))));
    EXPECT_EQ(call("mission.get_mission_stars")["mission"][0], 1);
    const std::string opponent = call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"];
    EXPECT_TRUE(
        post("attack.attack_after_result", "oid=" + opponent + "&index=-1", withClanRelease(report(1, 60, 0, 0))));
}

// A clanmate may donate while a base is on show: the attacker's game releases, and the defender's town defends with,
// the clan's troops that the scene showed, so those that came after stay for the next battle. Both sides lost them.
TEST_F(Battles, ClanTroopsDonatedDuringABattleOutliveIt) {
    const auto donor = given("starter", R"({"player": {"id": "30000", "account": "donor", "shieldEnd": 100000,
        "clan": {"clanId": "1"}}, "clans": [{"id": "1", "name": "铁军", "board": [{"playerId": "30001",
        "text": "请求援兵！", "time": 0, "request": {"capacity": 40, "filled": 4}}]}]})");
    const auto member = given("starter", R"({"player": {"id": "30001", "account": "member",
        "clan": {"clanId": "1"}, "clanTroops": {"swordman": {"1": 4}}}})");
    const auto clanTroops = [&] { return call("map.get_map", "fid=")["storage"]["other"]; };
    const Json donated = [&] {
        account_ = donor;
        call("clan.send_soldier", "member=30001&soldier=rifleman");
        account_ = member;
        Json list = clanTroops();
        list.erase("swordman");
        return list;
    }();
    ASSERT_EQ(donated.size(), 1u);
    wait(server::Player::kOnlineSpan + 1);

    // Met in the defence of his town; a donation comes while the attacker is at it.
    given("starter");
    const Json scene = call("attack.get_attack_before_info", "oid=");
    ASSERT_EQ(scene["user_data"]["other_uid"], "30001");
    ASSERT_EQ(scene["other_clan_soldiers"].size(), 2u);
    const auto attacker = account_;
    account_ = donor;
    call("clan.send_soldier", "member=30001&soldier=rifleman");
    account_ = attacker;
    Json metThem = report(0, 20, 0, 1);
    metThem["army_data"]["clan"]["other"] = 4;
    ASSERT_TRUE(post("attack.attack_after_result", "oid=30001&index=-1", metThem));
    account_ = member;
    EXPECT_EQ(clanTroops(), donated);

    // Released in his own raid; another comes meanwhile.
    const std::string opponent = call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"];
    account_ = donor;
    call("clan.send_soldier", "member=30001&soldier=rifleman");
    account_ = member;
    ASSERT_TRUE(
        post("attack.attack_after_result", "oid=" + opponent + "&index=-1", withClanRelease(report(1, 60, 0, 0))));
    EXPECT_EQ(clanTroops(), donated);

    // An attack saved before the scene's were kept still ends, and its release takes them all as it did. Its game has
    // just been heard from, as a game in battle is every half minute.
    given("starter",
          Json{{"player",
                {{"clanTroops", {{"swordman", {{"1", 4}}}}}, {"attack", {{"mission", 0}}}, {"lastSeen", now_.load()}}}}
              .dump());
    ASSERT_TRUE(post("mission.attack_after_result", "mid=0", withClanRelease(report(1, 60, 0, 0))));
    EXPECT_TRUE(clanTroops().empty());
}

TEST_F(Battles, EveryoneInTheRankingCanBeVisited) {
    given("developed");
    const Json ranking = call("attack.rank")["top_players"];
    ASSERT_GT(ranking.size(), 50u);
    int cups = ranking[0]["cup"];
    for (const Json& row : ranking) {
        EXPECT_LE(row["cup"], cups);
        cups = row["cup"];
        EXPECT_EQ(row["self"], row["uid"] == "20000");
        const std::string fid = "fid=" + row["uid"].get<std::string>();
        EXPECT_EQ(call("friend.get_friend_info", fid)["max_worker"],
                  census(call("map.get_map", fid)["map"])["builder"]);
    }
}

}  // namespace

// The game's report is read part by part as it is parsed, as a tree of it would be read: a key that comes twice counts
// its last value in the place of the first, a list or an object that may be empty may be null, and whatever is not of
// the form is refused whole.
TEST(BattleReports, AreReadAsTheGameWritesThemAndRefusedInAnyOtherForm) {
    const server::Config config(server::defaultConfigFolder());
    const std::string army = R"("army_data": {"hero": {"100": [1, 2, 3]}, "soldiers": {"swordman": [4, 5, 6, 7, 8, 9]},
        "spells": {}, "clan": {"self": {"": [10, 11, 12]}, "other": 1}, "end": 500})";
    const std::string user = R"("user_data": {"oil": 30, "iron": 40.7, "per": 150, "cup": 9, "stars": 2})";
    const std::string map = R"("map_data": {"3": {"4": {"hp": 10, "resources": 5}, "5": {"hp": 0}}},
        "tomb_data": [[1, 2], [3, 4, 5]])";
    const auto of = [](const std::string& members) { return "{" + members + "}"; };
    const server::BattleReport whole(config, of(R"("base_data": 1, )" + army + ", " + map + ", " + user));
    EXPECT_EQ((std::tuple{whole.loot.oil, whole.loot.iron, whole.stars, whole.percent, whole.baseDestroyed}),
              (std::tuple{30, 40, 2, 100, true}));
    EXPECT_EQ(whole.used, (server::Counts{{"swordman", 2}}));
    EXPECT_EQ(whole.heroes, (server::Counts{{"100", 1}}));
    EXPECT_TRUE(whole.usedClanTroops && whole.metDefenders);
    ASSERT_EQ(whole.damage.size(), 2u);
    EXPECT_EQ((std::tuple{whole.damage[0].m, whole.damage[0].n, whole.damage[0].hitPoints, whole.damage[0].taken}),
              (std::tuple{3, 4, 10, 5}));
    EXPECT_EQ(whole.damage[1].taken, 0);
    EXPECT_EQ(whole.tombs, (std::vector<std::array<int, 2>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(whole.video, R"({"soldiers":{"swordman":[4,5,6,7,8,9]},"spells":{},"hero":{"100":[1,2,3]},)"
                           R"("clan":{"":[10,11,12]},"end":500})");

    const std::string base = R"("base_data": 0, )";
    const auto withSoldiers = [&](const std::string& soldiers) {
        return of(base + R"("army_data": {"hero": {}, "soldiers": {)" + soldiers +
                  R"(}, "spells": {}, "clan": {"self": 0, "other": 0}, "end": 1}, )" + user);
    };
    const struct {
        const char* what;
        std::string text;
        std::string refusal;
    } cases[] = {
        {"a campaign's, without map or tombs", of(base + army + ", " + user), ""},
        {"a key twice", of(base + R"("user_data": 5, )" + army + ", " + user), ""},
        {"groups and lists null",
         of(base +
            R"("army_data": {"hero": null, "soldiers": {"swordman": null}, "spells": [],)"
            R"( "clan": {"self": 0, "other": 0}, "end": 1}, "map_data": null, "tomb_data": null, )" +
            user),
         ""},
        {"no user data", of(base + army), "战斗结果格式错误"},
        {"user data that is no object", of(base + army + R"(, "user_data": [1])"), "战斗结果格式错误"},
        {"loot that is no number", of(base + army + R"(, "user_data": {"oil": "30", "iron": 0, "per": 0, "stars": 0})"),
         "战斗结果格式错误"},
        {"no base data", of(army + ", " + user), "战斗结果格式错误"},
        {"a group missing",
         of(base + R"("army_data": {"hero": {}, "soldiers": {}, "clan": {"self": 0, "other": 0}, "end": 1}, )" + user),
         "战斗结果格式错误"},
        {"a drop short of its tile", withSoldiers(R"("swordman": [1, 2])"), "战斗结果格式错误"},
        {"a drop that is no number", withSoldiers(R"("swordman": [1, 2, "3"])"), "战斗结果格式错误"},
        {"a kind of another group", withSoldiers(R"("100": [1, 2, 3])"), "战斗结果格式错误"},
        {"an unknown kind", withSoldiers(R"("dragon": [])"), "未知的名称 dragon"},
        {"damage without hit points", of(base + army + R"(, "map_data": {"3": {"4": {"resources": 5}}}, )" + user),
         "战斗结果格式错误"},
        {"a tile that is no number", of(base + army + R"(, "map_data": {"x": {"4": {"hp": 5}}}, )" + user),
         "战斗结果格式错误"},
        {"a tomb of one number", of(base + army + R"(, "tomb_data": [[1]], )" + user), "战斗结果格式错误"},
        {"nine levels deep", of(base + army + R"(, "more": [[[[[[[[1]]]]]]]], )" + user), "战斗结果格式错误"},
        {"more after the end", of(base + army + ", " + user) + "{}", "战斗结果格式错误"},
        {"no JSON", "drops", "战斗结果格式错误"},
    };
    for (const auto& [what, text, refusal] : cases) {
        try {
            const server::BattleReport report(config, text);
            EXPECT_EQ(refusal, "") << what;
        } catch (const server::Refusal& refused) {
            EXPECT_EQ(refused.what(), refusal) << what;
        }
    }
}

namespace {

/// The game without its fronts, the turns that it posts held by the test until it runs them.
class LapsedAttacks : public testing::Test {
protected:
    LapsedAttacks() {
        std::string path = testing::TempDir() + "vantrel-lapses-XXXXXX";
        folder_ = mkdtemp(path.data());
        std::filesystem::copy(SOURCE_FOLDER "/tests/journeys/states", folder_,
                              std::filesystem::copy_options::recursive);
        game_ = std::make_unique<server::Game>(server::Options{.dataFolder = folder_,
                                                               .configFolder = SOURCE_FOLDER "/server/data",
                                                               .clock = [this] { return now_.load(); },
                                                               .seed = 1,
                                                               .cheapPasswords = true});
        game_->takeTurnsThrough([this](const server::ClientKey& client, std::function<void()> work) {
            const std::lock_guard lock(lock_);
            posted_.emplace_back(client.network, std::move(work));
        });
    }
    ~LapsedAttacks() override {
        game_.reset();
        std::filesystem::remove_all(folder_);
    }

    server::Credentials given(const Json& changes) {
        Json changed = changes;
        changed["extends"] = "starter";
        std::ofstream(folder_ + "/changed.json") << changed;
        server::Credentials account;
        game_->transact([&](server::Context& context) {
            account = server::installSavedState(context, game_->passport(), folder_ + "/changed.json");
        });
        return account;
    }
    Json play(const server::Credentials& account, const std::string& method, const std::string& from) {
        const std::string query = gameQuery(account, method, "oid=");
        std::promise<std::optional<std::string>> reply;
        game_->answer(server::Parameters(query.substr(query.find('?') + 1)), server::ClientKey::of(from),
                      [&reply](std::optional<std::string> body) { reply.set_value(std::move(body)); });
        const std::optional<std::string> body = reply.get_future().get();
        EXPECT_TRUE(body) << method;
        return body ? Json::parse(*body) : Json();
    }
    std::size_t openAttacks() {
        std::size_t open = 0;
        game_->transact([&](server::Context& context) {
            for (const auto& [id, player] : context.world.players.all()) open += player.attack.has_value();
        });
        return open;
    }
    /// The networks of the turns posted since the last call, run in the order they came, those that they post too.
    std::vector<std::string> runTurns() {
        std::vector<std::string> networks;
        for (;;) {
            std::pair<std::string, std::function<void()>> turn;
            {
                const std::lock_guard lock(lock_);
                if (posted_.empty()) return networks;
                turn = std::move(posted_.front());
                posted_.pop_front();
            }
            networks.push_back(turn.first);
            turn.second();
        }
    }

    std::atomic<std::int64_t> now_ = 1'800'000'000;
    std::string folder_;
    std::mutex lock_;
    std::deque<std::pair<std::string, std::function<void()>>> posted_;
    std::unique_ptr<server::Game> game_;
};

}  // namespace

// A crowd's searches that lapse cost its own requests and its own turns, never another network's request.
TEST_F(LapsedAttacks, AreEndedOnTheAccountOfTheNetworkThatWasShownThem) {
    constexpr char kCrowd[] = "203.0.113.0/24";
    // Beside him, an attack saved before the address that it was shown to was kept.
    const server::Credentials player =
        given({{"player", {{"lastSeen", now_.load()}}},
               {"others",
                {{{"id", "30000"}},
                 {{"id", "30002"}, {"attack", {{"defenderId", "30000"}}}, {"lastSeen", now_.load() - 60}}}}});
    std::vector<server::Credentials> crowd;
    for (int member = 0; member < 5; ++member) {
        const std::string id = std::to_string(30010 + member);
        crowd.push_back(given({{"player", {{"id", id}, {"account", "c" + id}, {"lastSeen", now_.load()}}}}));
        const Json shown = play(crowd.back(), "attack.get_attack_before_info", "203.0.113." + std::to_string(member));
        ASSERT_EQ(shown["return_code"], 0) << shown;
    }
    EXPECT_EQ(openAttacks(), 6u);
    EXPECT_EQ(runTurns(), std::vector<std::string>{});

    now_ += server::Player::kLongestSilentBattle + 1;
    play(player, "attack.refresh", "198.51.100.7");
    EXPECT_EQ(openAttacks(), 6u);
    // One of the crowd's ends two of its own.
    play(crowd[0], "attack.refresh", "203.0.113.9");
    EXPECT_EQ(openAttacks(), 4u);
    // The rest in turns of their own, one at a time, each on the account of the network that was shown it: the one
    // saved without an address lapsed first.
    EXPECT_EQ(runTurns(), (std::vector<std::string>{"", kCrowd, kCrowd, kCrowd}));
    EXPECT_EQ(openAttacks(), 0u);
    play(player, "attack.refresh", "198.51.100.7");
    EXPECT_EQ(runTurns(), std::vector<std::string>{});
}
