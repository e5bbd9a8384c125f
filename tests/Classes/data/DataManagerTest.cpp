/*
 * Checks the hub as the store of the player's data: it reads configuration and server replies into
 * typed lists, keeps the stock for battle, posts notifications and remembers settings. Calls go to
 * the shared instance and the results are read back from its vectors and getters. A few tests at
 * the end need no player at all and check direction arithmetic and item texts.
 */
#include "Classes/support/HubTest.h"
#include "core/Notifications.h"
#include "data/GameConstants.h"
#include "data/MSGObject.h"
#include "storage/KeyValueStore.h"

using namespace engine;
using namespace testing;

namespace {

class Hub : public HubTest {
protected:
    Hub() {
        // The gaps are deliberate: no user levels between 2 and 99, two tank levels, and a builder
        // without figures.
        hub().setBuilderCfg(json(R"({"data":{"user_level":{"1":{"exp":10},"2":{"exp":20},"99":{"exp":9900}},
            "soldiers":{"tank":{"housing_space":5,"max_level":2,"produce_resource":"oil","1":{"damage":7},"2":{"damage":9}}},
            "worker":{"builder":{"build_resource":"gem"}}}})"));
    }
};

TEST_F(Hub, OneGainOfExperienceRaisesAtMostOneLevel) {
    // Level 1 needs 10 and each round starts with 4. A gain of 6 reaches level 2 with nothing
    // over; 100 leaves 104 - 10 = 94, which stays as it is although level 2 needs just 20.
    const struct { int gain, level, exp; } cases[] = {{5, 1, 9}, {6, 2, 0}, {100, 2, 94}};
    for (const auto& c : cases) {
        hub().setLevel(1);
        hub().setExp(4);
        hub().addExp(c.gain);
        EXPECT_EQ(std::pair(hub().getLevel(), hub().getExp()), std::pair(c.level, c.exp)) << c.gain;
    }
    hub().setLevel(120);
    // Levels past 99 use the entry of 99.
    EXPECT_EQ(hub().getLvUpExp(), 9900);
}

TEST_F(Hub, LooksTheConfigurationUpByLevelAndReadsGapsAsNothing) {
    hub().setArmLv("tank", 1);
    EXPECT_EQ(hub().getArmyLvDataFromUserData("tank", "damage").asInt(), 7);
    EXPECT_EQ(hub().getArmyNextLvDataFromUserData("tank", "damage").asInt(), 9);
    // Comparing addresses shows that both ways lead to the same node of the configuration, not to
    // equal copies.
    EXPECT_EQ(&hub().getArmyMaxLvDataFromUserData("tank", "damage"),
              &hub().getDataFromUserData("soldiers", "tank", 2, "damage"));
    hub().setArmLv("tank", 2);
    // The tank ends at level 2, so its next level reads as 0.
    EXPECT_EQ(hub().getArmyNextLvDataFromUserData("tank", "damage").asInt(), 0);
    // Soldiers name their resource under produce_resource and the builder under build_resource;
    // either key is found.
    EXPECT_EQ(hub().getCostType("soldiers", "tank"), ResourceType::Oil);
    EXPECT_EQ(hub().getCostType("worker", "builder"), ResourceType::Gem);
    EXPECT_EQ(hub().getCostType("no", "such"), ResourceType::None);

    hub().setBuilderCfg(Json::object());
    // An empty configuration is ignored and the one from the fixture stays in force.
    EXPECT_EQ(hub().getSpritePropertyInt("soldiers", "tank", "max_level"), 2);
}

TEST_F(Hub, KeepsTheStockAndChoosesFromIt) {
    hub().setArmCount("tank", 2);
    hub().setArmCount("bomber", 0);
    hub().setMagicCount("skill_1", 3);
    hub().attackHeroVector = {{"100", "hero", 1}};
    // Two tanks of five places make 10, and the three spells count one each.
    EXPECT_EQ(std::pair(hub().getAllArmySpace(), hub().getAllMagicSpace()), std::pair(10, 3));

    const auto chosen = [](int index, bool isHero) {
        hub().setbattleArm(index, isHero);
        return hub().getbattleArm() ? hub().getbattleArm()->name : "nothing";
    };
    // One index runs through the troops and on into the spells: 0 is the tank and 1 the spell, as
    // the bomber with a count of 0 takes no place. Heroes have an index of their own. Numbers
    // outside choose nothing.
    EXPECT_THAT((std::vector{chosen(-1, false), chosen(0, false), chosen(1, false), chosen(2, false), chosen(0, true)}),
                ElementsAre("nothing", "tank", "skill_1", "nothing", "100"));

    hub().reduceArmCount("tank");
    hub().reduceArmCount("tank");
    // The last tank takes its entry along instead of leaving a zero behind.
    EXPECT_THAT(hub().armyVector, IsEmpty());
    EXPECT_EQ(hub().getAllArmySpace(), 0);
    EXPECT_TRUE(hub().checkHasBattleArm());
    hub().magicVector[0].count = 0;
    // The hero entered above does not count for this check, while a clan army alone is enough.
    EXPECT_FALSE(hub().checkHasBattleArm());
    hub().setIsHasClanArmy(true);
    EXPECT_TRUE(hub().checkHasBattleArm());
}

TEST_F(Hub, HandsOutAPurchaseAtOnce) {
    connect();
    hub().setProtect_time(5);
    hub().requestServerData_ShopBuy(json(R"({"buyID":"2d_shield","buyType":"shield","resouceName":"protect"})"));
    hub().requestServerData_ShopBuy(
        json(R"({"buyID":"oil_all","buyType":"treasure","resouceName":"oil","resouce":5000})"));
    // Read before the server has answered. Two days are 172800 seconds, added to the 5 still
    // running, and of the 5000 oil only the capacity of 1000 is credited.
    EXPECT_EQ(std::pair(hub().getProtect_time(), hub().getOil()), std::pair(172805, 1000));

    hub().changeBackGround(0);
    hub().changeBackGround(2);
    // The chosen scene is marked 1 and the one before it 0.
    EXPECT_THAT(hub().sceneStateMap, ElementsAre(Pair(0, 0), Pair(2, 1)));
    settle();
    const auto sent = server.takeRequests();
    // Two purchases and one change of scene: choosing scene 0 sent nothing. The server counts
    // scenes from one, so index 2 goes out as scene3.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_THAT(sent[0].target, HasSubstr("&category=shield&id=2d_shield&"));
    EXPECT_EQ(sent[2].parameters.at("scene"), "scene3");
}

TEST_F(Hub, DropsOnlyItsOwnObserversAndRunsAUiCallbackOnce) {
    std::vector<std::string> heard;
    const auto hear = [&](Object* payload) { heard.push_back(MSGObject::nodeOf(payload).write()); };
    Object observer;
    // The same observer is registered in two ways, through the hub and directly. Removing the
    // hub's notifications must end the first and leave the second, so the later "build" message is
    // still heard.
    hub().registerNotification({&observer, hear}, "changemap");
    Notifications::observe("build", {&observer, hear});
    hub().revenge("u9", 7);
    hub().removeAllNotification();
    hub().battleRecordVideo(2);
    hub().sendMsgBuild("wall", "wall");
    EXPECT_THAT(heard, ElementsAre(R"({"changemap":3})", R"({"type":"wall","name":"wall"})"));

    int runs = 0;
    hub().registerUIcallback([&] { ++runs; }, "hide");
    // The first call uses up the callback. The key is passed once as a string object and once as a
    // literal, and both mean the same entry.
    hub().runUIcallback(std::string("hide"));
    hub().runUIcallback("hide");
    EXPECT_EQ(runs, 1);
}

TEST_F(Hub, RemembersTheSoundSwitches) {
    hub().setMusic_off_on(false);
    EXPECT_THAT(host.calls, ElementsAre("setMusicFalse"));
    // The next use of hub() makes a new instance, so the value can only come from storage. The
    // effects switch was never set and reads as on.
    DataManager::destroyInstance();
    EXPECT_EQ(std::pair(hub().getMusic_off_on(), hub().getEffect_off_on()), std::pair(false, true));
}

TEST_F(Hub, ReadsEachSocialListWithItsOwnKeys) {
    // Holds the keys of several lists at once with different values, so that a list reading the
    // wrong one shows up: friends take fid as their id, while the other player lists take uid.
    const Json player = json(R"([{"uid":"u","fid":"f","level":2,"nick_name":"N","cup":3,"clan_name":"C","clan_id":"c",
        "clan_flag":4,"auth":1,"self":true}])");
    const Json clan =
        json(R"([{"clan_name":"C","clan_id":"c","total_cup":5,"members":6,"max_members":7,"flag":8,"clan_flag":9}])");
    // Done twice to show that a new reply replaces a list instead of adding to it.
    for (int twice = 0; twice < 2; ++twice) {
        hub().requestGetFirend(player);
        hub().requestTopPlayer(Json::object({{"top_players", player}}));
        hub().requestClanPlayer(Json::object({{"members", player}, {"flag", 8}, {"max_members", 7}}));
        hub().requestTopClanRank(Json::object({{"top_clans", clan}}));
        hub().requestSearchClan(Json::object({{"clans", clan}}));
    }
    EXPECT_THAT(hub().friendVector, ElementsAre(FieldsAre("f", 2, "N", 3, "C", "c", 4, _, _)));
    EXPECT_THAT(hub().topPlayerVector, ElementsAre(FieldsAre("u", 2, "N", 3, "C", "c", 4, _, true)));
    EXPECT_THAT(hub().clanMemberVector, ElementsAre(FieldsAre("u", 2, "N", 3, "", "", _, 1, true)));
    // The clan has the 1 member listed, but the limit is 50 whatever max_members says.
    EXPECT_THAT(hub().clanInfo, FieldsAre(_, _, _, _, 1, 50, 8));
    // The two clan lists differ in their flag: the ranking reads clan_flag, 9, and the search
    // reads flag, 8.
    EXPECT_THAT(hub().topClanVector, ElementsAre(FieldsAre("C", "", "c", 5, 6, 7, 9)));
    EXPECT_THAT(hub().searchClanVector, ElementsAre(FieldsAre("C", "", "c", 5, 6, 7, 8)));

    hub().cleanVector();
    EXPECT_THAT(hub().friendVector, IsEmpty());
    // Cleaning leaves the ranking alone.
    EXPECT_THAT(hub().topPlayerVector, SizeIs(1));
}

TEST_F(Hub, ReadsTheInboxAndTheBattleLog) {
    hub().requestMessage(
        json(R"([{"type":"friend","uid":"u","gem":5},{"type":"reward","gem":5},{"type":"msg","rid":3}])"));
    // Gems are read from a reward and ignored in a friend's message.
    EXPECT_THAT(hub().messageVector,
                ElementsAre(AllOf(Field(&struct_message::uid, "u"), Field(&struct_message::gem, 0)),
                            Field(&struct_message::gem, 5),
                            AllOf(Field(&struct_message::isText, true), Field(&struct_message::rid, 3))));

    hub().requestBattleRecord(json(R"({"last_record_num":4,"record":[{"attack_time":17.9,"spells":0,
        "soldiers":{"tank":{"12":3},"bomber":{"x":1}}}]})"));
    const struct_battleRecord& record = hub().battleRecordVector.at(0);
    EXPECT_EQ(std::pair(record.attack_time, hub().getShowBattlerecordIndex()), std::pair(17, 4));
    EXPECT_THAT(record.soldiers, ElementsAre(FieldsAre("tank", 12, 3), FieldsAre("bomber", 0, 1)));
    EXPECT_THAT(record.spells, IsEmpty());
}

TEST_F(Hub, UpdatesOnlyTheGoalsThatItKnows) {
    // Achievements are keyed by position counted from 1, so with two of them "2" is the last, and
    // "0" and "3" must be skipped without growing the vector. Tasks are matched by key, which
    // leaves "z" unused.
    hub().achievementVector.resize(2);
    hub().taskVector = {{.key = "a"}, {.key = "b"}};
    hub().refeshAchiTask(json(R"({"data":{"task":{"b":{"state":1,"gifts":{"common":{"gem":2}}},"z":{"state":1}},
        "achievement":{"0":{"state":1},"2":{"state":1},"3":{"state":1}}}})"));
    EXPECT_THAT(hub().achievementVector,
                ElementsAre(Field(&struct_achievement::state, 0), Field(&struct_achievement::state, 1)));
    EXPECT_THAT(hub().taskVector, ElementsAre(Field(&struct_task::gem, 0), Field(&struct_task::gem, 2)));
    EXPECT_EQ(std::pair(hub().checkisShowAchievementNum(), hub().checkisShowTaskNum()), std::pair(1, 1));
}

TEST(Directions, ChangeAtTheEdgesOfTheirSectors) {
    const struct {
        int angle;
        const char* direction;
        int machineGun, cannon;
    } cases[] = {{21, "u", 20, 30},     {22, "ru", 20, 30},    {111, "r", 120, 120},
                 {112, "rd", 120, 120}, {202, "ld", 200, 210}, {336, "lu", 340, 330},
                 {337, "u", 340, 330},  {345, "u", 340, 0},    {350, "u", 0, 0}};
    const Vec2 from{100, 100};
    for (const auto& c : cases) {
        // The half degree keeps the point away from the boundary, where rounding could tip the
        // whole-degree result to the angle below.
        const Vec2 to = DataManager::getPointByRotateToPoint(from, c.angle + 0.5f, 50);
        EXPECT_EQ(DataManager::getRotateByPointToPoint(from, to), c.angle);
        EXPECT_EQ(DataManager::getDirectByPoint(from, to), c.direction) << c.angle;
        EXPECT_EQ(DataManager::getMachine_gunRotate(from, to), c.machineGun) << c.angle;
        EXPECT_EQ(DataManager::getCannon_Rotate(from, to), c.cannon) << c.angle;
    }
    // Angles run clockwise from straight up, with y growing upwards.
    EXPECT_EQ(DataManager::getRotateByPointToPoint({0, 0}, {10, 0}), 90);
    EXPECT_EQ(DataManager::getRotateByPointToPoint({0, 0}, {0, -10}), 180);
}

TEST(ItemTexts, AreEmptyForANumberOutsideTheTable) {
    EXPECT_EQ(getDataName(75), "英雄祭坛");
    // 75 is the last valid number. Joining name and info checks in one go that both are empty.
    for (int item : {-1, 76}) EXPECT_EQ(getDataName(item) + getDataInfo(item), "");
}

}  // namespace
