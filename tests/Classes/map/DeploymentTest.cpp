/*
 * Checks what can be dropped on the battlefield, when a battle starts and ends, and how spells act
 * over time. A test describes buildings and supplies on field, calls enter to load them, then
 * drops units and lets the game run. The hub is where the results are read: its unit lists, its
 * remaining counts, and the deploy records that a replay also reads.
 */
#include "Classes/support/BattleTest.h"

using namespace engine;
using namespace testing;

namespace {

class Drops : public BattleTest {
protected:
    static std::vector<std::string> namesOf(const SpriteList& units) {
        std::vector<std::string> names;
        for (const TileMapSprite* unit : units) names.push_back(unit->getSpriteModelName());
        return names;
    }
};

TEST_F(Drops, OnlyOpenGroundTakesATroopOrADecoy) {
    // Three of the four objects count below: the wall, the tree and the first barracks.
    field.add("wall", {20, 20}).add("tree_1", {10, 10}).add("barracks", {30, 30}).add("barracks", {44, 20});
    field.supply("tank", 9).supply("skill_3", 9);
    enter();
    EXPECT_EQ(hub().allSpriteVector.size(), 3u) << "the barracks that overhangs the map is left out";
    // In turn: diagonally next to the wall, on the wall, on the tree, and too near the map's edge
    // in m and in n.
    for (const Tile tile : {Tile{21, 21}, {20, 20}, {10, 10}, {1, 20}, {20, 45}}) EXPECT_FALSE(drop("tank", tile));
    // A refused drop must not start the battle, use up a unit or leave a record.
    EXPECT_FALSE(hub().getIsFighting());
    EXPECT_FALSE(drop("skill_3", {21, 21}));
    EXPECT_THAT(hub().usedArmyVector, IsEmpty());
    EXPECT_THAT(hub().magicDeployMap, IsEmpty());
    EXPECT_EQ(hub().getMagicCount("skill_3"), 9);

    // {22, 20} is two tiles from the wall and allowed. {9, 10} touches the tree, which keeps no
    // distance around it as the wall does, and {2, 44} is one step inside the refused edge tiles.
    for (const Tile tile : {Tile{22, 20}, {9, 10}, {2, 44}}) EXPECT_TRUE(drop("tank", tile));
    EXPECT_EQ(hub().getArmCount("tank"), 6);
    // Three numbers for each drop: time, n, m. The tank at {22, 20} is written as 0, 20, 22.
    EXPECT_THAT(hub().armyDeployMap["tank"], ElementsAre(0, 20, 22, 0, 10, 9, 0, 44, 2));
}

TEST_F(Drops, ATapDropsOneAHeldFingerTenASecondAndAPanNone) {
    field.add("barracks", {40, 40}).supply("swordman", 50);
    enter();
    // Waits before counting, so that drops still under way are included.
    const auto dropped = [&] {
        game().wait(0.5);
        return 50 - hub().getArmCount("swordman");
    };
    game().drag({400, 300}, {300, 300}, 0.2f, true);
    game().pinch({400, 300}, 1.2f);
    game().hold({400, 140}, 1);
    EXPECT_EQ(dropped(), 0);
    game().tap({400, 300});
    EXPECT_EQ(dropped(), 1);
    game().hold({400, 300}, 1.3f);
    // The count includes the one from the tap, so the hold adds about 11. That is less than the 13
    // that ten a second would give over the full 1.3 s.
    EXPECT_NEAR(dropped(), 12, 1);
}

TEST_F(Drops, TheBattleStartsAfterThePreparationAndEndsWithItsTimer) {
    field.add("barracks", {40, 40}).supply("swordman", 1);
    enter();
    // The battle is not on after 29 s and is on after 31 s, with nothing dropped. Another 180 s
    // bring its end.
    game().skip(29);
    EXPECT_FALSE(hub().getIsFighting());
    game().skip(2);
    EXPECT_TRUE(hub().getIsFighting());
    game().skip(180);
    EXPECT_TRUE(hub().getisFightingOver());

    // The preparation's countdown does not start a short battle again.
    enter();
    // The drop starts this battle early, and the loss of the only troop ends it. The following 35
    // s go past the moment when the preparation would have run out.
    drop("swordman", {10, 10})->attacked(kTough);
    game().skip(35);
    EXPECT_FALSE(hub().getIsFighting());
}

TEST_F(Drops, DefendersComeOutOneByOneAndDrawTheAttackersOff) {
    field.add("ally_fort", {20, 20}).supply("tank", 2);
    // Soldiers are given as name, level and count: two riflemen of level 2 and one swordman of
    // level 1.
    field.with("other_clan_soldiers", *Json::parse(R"({"rifleman": {"2": 2}, "swordman": {"1": 1}})"));
    enter();
    // Too far from the fort to bring anyone out, as the empty list after a second shows.
    const auto far = dropDummy("tank", {3, 3});
    game().wait(1);
    EXPECT_THAT(hub().clanArmySpriteVector, IsEmpty());

    const auto tank = dropDummy("tank", {26, 26});
    // One defender is out after 0.4 s and the three of them after 1.4 s.
    game().wait(0.4);
    EXPECT_THAT(namesOf(hub().clanArmySpriteVector), ElementsAre("rifleman"));
    game().wait(1);
    EXPECT_THAT(namesOf(hub().clanArmySpriteVector), ElementsAre("rifleman", "rifleman", "swordman"));
    EXPECT_EQ(levelOf(hub().clanArmySpriteVector[0]), 2);

    // Makes the tank choose again now that defenders are out. It then fights them, and the fort
    // stays undamaged.
    AIManager::getInstance()->refindTarget(tank->getAIControler());
    EXPECT_TRUE(game().waitUntil([] { return hub().clanArmySpriteVector.empty(); }, 60));
    EXPECT_GT(damageTo(tank), 0);
    EXPECT_EQ(damageTo(objectAt({20, 20})), 0);
}

TEST_F(Drops, AReplayRepeatsTheDropsAndSpendsNothing) {
    // The numbers are time, n, m again. The tank's first three put it on {10, 11} at time 0; the
    // next three name n 500, off the map, and the last 7 is an incomplete entry, so a single tank
    // appears. The levels come from level_info, not from the player's own.
    field.add("barracks", {40, 40}).supply("tank", 1).with("video", *Json::parse(R"({
        "level_info": {"soldiers": {"tank": 4, "swordman": 2}, "hero": {"100": 3}}, "end": 250,
        "soldiers": {"tank": [0, 11, 10, 1, 500, 10, 7], "swordman": [10, 5, 6]}, "hero": {"100": [20, 5, 5]},
        "clan": {"": [30, 8, 8]}, "other_storage": {"rifleman": {"3": 2}}})"));
    enter(GamePlace::Replay);
    ASSERT_TRUE(game().waitUntil([] { return !hub().armySpriteVector.empty(); }, 0.2f));
    EXPECT_EQ(hub().armySpriteVector[0]->position(), tiles::pointOf({10, 11}));
    EXPECT_EQ(levelOf(hub().armySpriteVector[0]), 4);
    game().wait(1.5);
    EXPECT_THAT(namesOf(hub().armySpriteVector), ElementsAre("tank", "swordman"));
    game().wait(3);
    // The hero at time 20 and the clan's drop at time 30 have come out by now. The clan's drop
    // brings the two riflemen of other_storage.
    EXPECT_THAT(namesOf(hub().armySpriteVector), ElementsAre("tank", "swordman", "100", "rifleman", "rifleman"));
    // The player's own tank is still there, since a replay uses the recorded army.
    EXPECT_EQ(hub().getArmCount("tank"), 1);
    // The replay runs a little past its record: 250 + 10.
    EXPECT_EQ(hub().getbattleEndRate(), 260);
}

class Spells : public BattleTest {};

TEST_F(Spells, TheBombHitsBuildingsAroundItUnlessTheBattleIsOver) {
    field.add("barracks", {20, 20}, 5).add("barracks", {30, 30}).supply("skill_1", 2).supply("tank", 1);
    enter();
    const auto tank = dropDummy("tank", {18, 20});
    drop("skill_1", {20, 20});
    game().wait(1.4);
    EXPECT_EQ(damageTo(objectAt({20, 20})), 0);
    // Dropped 1.4 s after the first bomb, which lands within the next 0.3 s. This one is then
    // still on its way when the battle ends, and must do no damage.
    drop("skill_1", {30, 30});
    game().wait(0.3);
    EXPECT_EQ(damageTo(objectAt({20, 20})), 300);
    // The tank stands close to the hit barracks, but the bomb spares the player's own troops.
    EXPECT_EQ(damageTo(tank), 0);
    hub().callbackBattleOver();
    game().wait(2);
    EXPECT_EQ(damageTo(objectAt({30, 30})), 0);
}

TEST_F(Spells, ADecoyDrawsTheFireAndSmokeStopsIt) {
    field.add("twomode_gun", {20, 20}).supply("skill_2", 1).supply("skill_3", 1).supply("tank", 1);
    enter();
    dropDummy("tank", {3, 3});
    const auto decoy = drop("skill_3", {17, 21});
    drop("skill_2", {21, 21});
    game().wait(4);
    const int taken = damageTo(decoy);
    EXPECT_GT(taken, 0);
    // The smoke has put the gun out of action, after the decoy had already drawn some fire.
    EXPECT_TRUE(objectAt({20, 20})->getSpriteModel()->isInvalid);
    game().wait(8);
    // Twelve seconds after the drops the gun is fit again, and the decoy has lost nothing since
    // the fourth second.
    EXPECT_EQ(damageTo(decoy), taken);
    EXPECT_EQ(decoy->position(), tiles::pointOf({17, 21}));
    EXPECT_FALSE(objectAt({20, 20})->getSpriteModel()->isInvalid);
}

TEST_F(Spells, EachAcidCloudTicksAtTheLevelOfItsDay) {
    field.add("wall", {10, 10}).add("wall", {30, 30}).add("barracks", {11, 11}).supply("skill_4", 2);
    enter();
    // Ten ticks for each cloud: 10 * 90 = 900 at level 1 and 10 * 115 = 1150 at level 2. The level
    // is set before the drop, and 15 s let one cloud finish before the next level is set.
    for (const auto& [tile, level, damage] : {std::tuple{Tile{10, 10}, 1, 90}, {Tile{30, 30}, 2, 115}}) {
        // An ordinary wall could fall before the tenth tick, and the sum would come out short.
        makeTough(objectAt(tile));
        hub().setArmLv("skill_4", level);
        drop("skill_4", tile);
        game().wait(15);
        EXPECT_EQ(damageTo(objectAt(tile)), 10 * damage);
    }
    // This barracks touches the first wall, so it shows that the acid spares other buildings.
    EXPECT_EQ(damageTo(objectAt({11, 11})), 0);
}

}  // namespace
