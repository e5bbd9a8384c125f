/*
 * Ends battles and checks the report sent to the server, field by field. A test calls begin with
 * the game place, fills the hub with what a battle would have left there, and lets end close the
 * battle and hand back the requests. The reply's cups and skill points are given in begin; which
 * of them are used depends on the place and the stars won.
 */
#include "Classes/support/HubTest.h"
#include "sprite/TileMapSprite.h"

using namespace engine;
using namespace testing;

namespace {

class BattleReport : public HubTest {
protected:
    BattleReport() { connect(); }

    void begin(GamePlace where) {
        hub().setGamePlace(where);
        // A win is worth up to 30 cups and a loss costs 12. The fighting flag is set last, and a
        // battle without it sends no report.
        hub().dumpEnemyBasicInfo(
            json(R"({"other_uid":"bob & co","other_cup":-12,"self_cup":30,"get_skill_points":2,"skill_points":4})"));
        hub().setIsFighting(true);
    }

    std::vector<ScriptedServer::Request> end() {
        hub().callbackBattleOver();
        // Ending twice must not send a second report; tests that expect one request rely on this.
        hub().callbackBattleOver();
        settle();
        EXPECT_TRUE(hub().getisFightingOver());
        EXPECT_FALSE(hub().getIsFighting());
        return server.takeRequests();
    }

    static SpriteModel* damage(const char* type, const char* name, Tile tile, int hitpoints) {
        SpriteModel* model = place(hub().attackedSpriteVector, type, name, 1, tile)->getSpriteModel();
        model->setProperty("hitpoints", hitpoints);
        // 380 of 500 are left, so 120 have been taken, and that is the number the report gives for
        // the oil field.
        model->setProperty("resources_max", 500);
        model->setProperty("resources", 380);
        return model;
    }
};

TEST_F(BattleReport, OfAnAttackCarriesEveryField) {
    begin(GamePlace::Search);
    // A base with no hitpoints left counts as destroyed and becomes "base_data":1.
    hub().setSpriteModel_base(damage("base", "base", {20, 21}, 0));
    damage("resources", "oil_field", {8, 9}, 35);
    damage("resources", "oil_refinery", {20, 14}, 7);
    // The bomber has been used but has no drop recorded, so the report lists it with an empty
    // array. The clan's own drop is written under an empty name.
    hub().usedArmyVector = {{"tank", "soldiers", 2},
                            {"skill_1", "special", 1},
                            {"101", "hero", 1},
                            {"bomber", "soldiers", 1},
                            {"clan", "clan", 1}};
    hub().armyDeployMap["tank"] = {12, 14, 20, 30, 9, 21};
    hub().magicDeployMap["skill_1"] = {40, 5, 6};
    hub().heroDeployMap["101"] = {0, 1, 2};
    hub().clanDeployMap["clan"] = {50, 3, 4};
    hub().defenceClanArmyVector.resize(3);
    hub().tombVector = {{11, 12}, {13, 14}};
    hub().setbattleRate(321);
    hub().setRobOil(120);
    hub().setRobIron(80);
    hub().setRobPer(55);
    hub().setRobStar(1);
    hub().setRobStarBase(1);

    const auto sent = end();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].verb + " " + sent[0].target, "POST /game_api/");
    // Stars add up to 1 + 1 = 2, and the cups are that share of the win: 30 * 2 / 3 = 20. In
    // map_data the tile's m comes first and n inside it, so {20, 21} and {20, 14} share one entry.
    const std::string result =
        R"({"base_data":1,"army_data":{"hero":{"101":[0,1,2]},"soldiers":{"tank":[12,14,20,30,9,21],"bomber":[]},)"
        R"("spells":{"skill_1":[40,5,6]},"clan":{"self":{"":[50,3,4]},"other":3},"end":321},)"
        R"("map_data":{"20":{"21":{"hp":0},"14":{"hp":7}},"8":{"9":{"hp":35,"resources":120}}},)"
        R"("tomb_data":[[11,12],[13,14]],)"
        R"("user_data":{"oil":120,"iron":80,"per":55,"cup":20,"stars":2,"skill_points":2}})";
    EXPECT_THAT(sent[0].parameters,
                ElementsAre(Pair("index", "-1"), Pair("method", "attack.attack_after_result"), Pair("oid", "bob & co"),
                            Pair("result", result), Pair("uid", "ann@home")));
    EXPECT_EQ(hub().getSkillBook(), 2);
}

TEST_F(BattleReport, OfALostRevengeNamesItsLogEntryAndTheLoss) {
    hub().setRevengeIndex("7");
    begin(GamePlace::Revenge);
    // No star was won, so the loss applies in full: -12 cups. The index is the entry "7", where an
    // ordinary attack sends -1.
    const auto parameters = end().at(0).parameters;
    EXPECT_EQ(parameters.at("index"), "7");
    EXPECT_EQ(json(parameters.at("result"))["user_data"]["cup"].asInt(), -12);
}

TEST_F(BattleReport, OfAMissionBringsSkillBooksOnlyWithThreeStars) {
    hub().setMissionIndex(5);
    begin(GamePlace::Mission);
    // Two stars are not enough for skill points on a mission, and an unfinished level changes no
    // cups either.
    hub().setRobStar(2);
    const auto parameters = end().at(0).parameters;
    EXPECT_EQ(parameters.at("mid"), "5");
    // A mission's report has no map_data or tomb_data, and both clan fields are 0 because no clan
    // unit took part.
    EXPECT_EQ(parameters.at("result"),
              R"({"base_data":0,"army_data":{"hero":{},"soldiers":{},"spells":{},"clan":{"self":0,"other":0},"end":0},)"
              R"("user_data":{"oil":0,"iron":0,"per":0,"cup":0,"stars":2,"skill_points":0}})");
    EXPECT_EQ(hub().getSkillBook(), 0);

    begin(GamePlace::Mission);
    hub().setRobStar(2);
    // The base's star is the third, 2 + 1, and brings the 4 skill points named in begin.
    hub().setRobStarBase(1);
    EXPECT_THAT(end().at(0).parameters.at("result"), HasSubstr(R"("skill_points":4)"));
    EXPECT_EQ(hub().getSkillBook(), 5);
}

TEST_F(BattleReport, IsNotSentForAReplayTheTutorialOrABattleThatNeverBegan) {
    begin(GamePlace::Replay);
    EXPECT_THAT(end(), IsEmpty());

    begin(GamePlace::Search);
    // begin has just set the flag, so it is cleared here to stand for a battle that did not start.
    hub().setIsFighting(false);
    EXPECT_THAT(end(), IsEmpty());

    begin(GamePlace::Mission);
    hub().setIstutoral(true);
    EXPECT_THAT(end(), IsEmpty());
}

}  // namespace
