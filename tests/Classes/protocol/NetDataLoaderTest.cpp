/*
 * Checks which requests a load sends for each place, how far it gets, and what the answers leave
 * in the hub. The fixture talks to a scripted server and records the progress notifications. Each
 * test prepares answers and hub fields, calls load, and then reads the request names, the recorded
 * progress, the message box or the hub. Several tests load more than once, because what one place
 * leaves behind must not show up in the next.
 */
#include "protocol/NetDataLoader.h"

#include "Classes/support/HubTest.h"
#include "app/ShareClass.h"
#include "core/Notifications.h"
#include "data/MSGObject.h"
#include "scene/Director.h"

using namespace engine;
using namespace testing;

namespace {

class Loading : public HubTest {
protected:
    Loading() {
        connect();
        // Progress arrives as a notification payload, and keeping the values in order lets a test
        // check the steps as well as the last one.
        Notifications::observe("login_progress", {&listener, [this](Object* payload) {
                                                      progress.push_back(MSGObject::nodeOf(payload).asFloat());
                                                  }});
    }

    // Clears the recorded progress first, so a test that loads several times sees the steps of the
    // latest load alone. The place has to be set before the login, since it decides which requests
    // follow.
    void load(GamePlace place) {
        progress.clear();
        hub().setGamePlace(place);
        ShareClass::getInstance()->loginServer();
        settle();
    }

    Object listener;
    std::vector<float> progress;
};

TEST_F(Loading, TheFirstTimeAlsoFetchesTheConfigurationAndTheBattleLog) {
    // Times are in seconds with a fraction that the hub drops: the protection lasts from 500.7 to
    // 600.9, which is read as 100. The data names no clan, and that must give kNoClan.
    server.script("user.login",
                  {{R"({"return_code":1,"server_now":1800000500.7,"data":{"protect_time":1800000600.9}})"}});
    server.accept("mission.get_mission_stars", R"({"mission":[3,1],"task":{"b":{"tid":2},"a":{"tid":1}},
        "achievement":{"2":{"info":"second"},"1":{"info":"first"}},"main_task":{"task_id":12}})");
    // Starts a login that load then asks for again before anything has settled. The names below
    // hold a single user.login, so a call during a running load adds no second round of requests.
    ShareClass::getInstance()->loginServer();
    load(GamePlace::Home);

    EXPECT_THAT(server.takeNames(), ElementsAre("user.login", "map.get_map", "config.get_config", "attack.record",
                                                "mission.get_mission_stars"));
    EXPECT_THAT(progress, ElementsAre(0.5f, 0.6f, 0.8f));
    EXPECT_TRUE(hub().getIstutoral());
    EXPECT_EQ(hub().getServerTime(), kNow + 500);
    EXPECT_EQ(hub().getProtect_time(), 100);
    EXPECT_EQ(hub().getClanId(), kNoClan);
    EXPECT_EQ(hub().getMissionDataCache().write(), "[3,1]");
    EXPECT_EQ(hub().mainTask.task_id, 12);
    // Tasks keep the order in which the answer lists them, b before a, while achievements are
    // sorted by key, so "1" comes first although "2" was written first.
    EXPECT_THAT(hub().taskVector, ElementsAre(Field(&struct_task::key, "b"), Field(&struct_task::key, "a")));
    EXPECT_THAT(hub().achievementVector,
                ElementsAre(Field(&struct_achievement::info, "first"), Field(&struct_achievement::info, "second")));
}

TEST_F(Loading, AsksForWhatEachPlaceNeeds) {
    // With the first login over, the configuration and the battle log are no longer requested. The
    // fields set below are the ones that turn up as parameters in the table.
    hub().setIsFirstLogin(false);
    hub().setVistFirendUid("f1");
    hub().setRevengeID("r9");
    hub().setMissionIndex(4);
    hub().setbattleRecordIndex(2);
    const struct {
        GamePlace place;
        std::vector<std::string> requests;
    } cases[] = {{GamePlace::Home, {"user.login", "map.get_map&fid=", "mission.get_mission_stars"}},
                 {GamePlace::Friend, {"friend.get_friend_info&fid=f1", "map.get_map&fid=f1"}},
                 {GamePlace::Search, {"attack.get_attack_before_info&oid="}},
                 {GamePlace::Revenge, {"attack.get_attack_before_info&oid=r9"}},
                 {GamePlace::Mission, {"mission.get_attack_before_info&mid=4"}},
                 {GamePlace::Replay, {"attack.view_video&index=2&end="}}};
    for (const auto& c : cases) {
        load(c.place);
        std::vector<std::string> asked;
        for (const auto& request : server.takeRequests()) {
            const std::string uid = "&uid=ann%40home";
            // Cuts out what stands between the uid and the platform, which is the part that
            // belongs to the request itself. A target holding "&uid=ann%40home&fid=f1&platform="
            // yields "&fid=f1", and a login yields nothing.
            const size_t begin = request.target.find(uid) + uid.size();
            EXPECT_THAT(request.target, EndsWith("&VersionKey=12&passport=ann%40home&password=secret&md5=m5"));
            asked.push_back(request.name + request.target.substr(begin, request.target.find("&platform=") - begin));
        }
        EXPECT_EQ(asked, c.requests);
        // Whatever the number of requests a place needs, the load reports 0.8 exactly once.
        EXPECT_THAT(progress, Contains(0.8f).Times(1));
    }
}

TEST_F(Loading, StopsAtARefusedLoginWithoutReadingIt) {
    // A value known beforehand shows that the refused answer did not touch the hub.
    hub().setGem(5);
    server.script("user.login", {{R"({"return_code":2,"data":{"msg":"wrong password"}})"}});
    load(GamePlace::Home);
    EXPECT_THAT(server.takeNames(), ElementsAre("user.login"));
    EXPECT_THAT(boxText(), HasSubstr(kNetworkError));
    EXPECT_THAT(progress, IsEmpty());
    EXPECT_EQ(hub().getGem(), 5);
}

TEST_F(Loading, StopsAtADisabledAccount) {
    server.accept("user.login", R"({"active":0,"sequence_id":1042})");
    load(GamePlace::Home);
    // The second load must send nothing, as the single name below covers both loads.
    load(GamePlace::Home);
    EXPECT_THAT(server.takeNames(), ElementsAre("user.login"));
    EXPECT_THAT(boxText(), HasSubstr("您的数字id为1042"));
}

TEST_F(Loading, AVisitLeavesThePlayersOwnFiguresAlone) {
    hub().setIsFirstLogin(false);
    server.accept("user.login", R"({"oil":700,"gem":9,"cup":40,"level":3,"max_worker":2,"clan":"c7","clan_auth":1})");
    server.script("friend.get_friend_info", {{R"({"return_code":1,"data":{"oil":50,"gem":1,"cup":900,"level":30}})"}});
    load(GamePlace::Home);
    load(GamePlace::Friend);
    // The oil getter follows the place being shown, so it gives the friend's 50, while the
    // player's own 700 stays behind getSelfOil. Gems, cups and level keep the player's values
    // although the friend's answer carries the same keys.
    EXPECT_EQ(std::tuple(hub().getOil(), hub().getFirendCup(), hub().getFirendLevel()), std::tuple(50, 900, 30));
    EXPECT_EQ(std::tuple(hub().getSelfOil(), hub().getGem(), hub().getCup(), hub().getLevel()),
              std::tuple(700, 9, 40, 3));
    EXPECT_FALSE(hub().getIstutoral());

    load(GamePlace::Home);
    // Back home the oil getter gives 700 again. Two home loads leave two workers, as max_worker
    // says, and not four.
    EXPECT_EQ(std::tuple(hub().getOil(), hub().getClanId(), hub().workerVector.size()), std::tuple(700, "c7", 2u));
}

TEST_F(Loading, ARevengeBringsNoSkillBooksFromAnEarlierBattle) {
    server.accept("attack.get_attack_before_info", R"({"user_data":{"get_skill_points":2,"attack_award":true}})");
    load(GamePlace::Search);
    EXPECT_EQ(std::pair(hub().getReceiveSkillBooks(), hub().getisattack_award()), std::pair(2, true));
    // Search and revenge share one request name, yet the revenge must end at 0 and false, so
    // nothing the search stored may remain.
    load(GamePlace::Revenge);
    EXPECT_EQ(std::pair(hub().getReceiveSkillBooks(), hub().getisattack_award()), std::pair(0, false));
}

TEST_F(Loading, TheAttackBoxCountsDownAndReloads) {
    hub().setIsFirstLogin(false);
    hub().getNetDataLoader()->setAttackSeconds(2);
    hub().getNetDataLoader()->showAttackBox();
    EXPECT_THAT(boxText(), HasSubstr("请稍等2s..."));
    runSeconds(1.5f);
    EXPECT_THAT(boxText(), HasSubstr("请稍等1s..."));
    // The flag was cleared at the start and turns true only when the countdown has run out, which
    // makes it the sign of the reload.
    EXPECT_FALSE(hub().getIsFirstLogin());
    runSeconds(1);
    EXPECT_TRUE(hub().getIsFirstLogin());
}

}  // namespace
