/*
 * Plays real battles with the AI that AIManager runs: whom troops and defences aim at, how walls,
 * crowds and deaths are handled, and what a battle leaves behind. A test lays out a base and a
 * stock of troops in field, opens it with enter(), drops troops on tiles and lets game time pass.
 * The random battles build everything from a seed, so that a failure can be played again.
 * AIManager outlives a battle, so state can pass from one to the next unless it is destroyed.
 */
#include <fmt/core.h>

#include <map>
#include <set>

#include "Classes/support/BattleTest.h"
#include "core/Random.h"

using namespace engine;
using namespace testing;

namespace {

class BattleAI : public BattleTest {};

TEST_F(BattleAI, TroopsGoForWhatTheyPreferAndThenForAnything) {
    field.add("barracks", {10, 20}).add("oil_field", {20, 20}).add("antiaircraft_gun", {30, 20}).add("wall", {20, 30});
    // From the drop at (4, 21) the barracks comes first. The engineer, the tank and the bomber
    // have to pass it over for something farther away.
    const std::pair<const char*, Tile> firstTargets[] = {
        {"swordman", {10, 20}}, {"engineer", {20, 20}}, {"tank", {30, 20}}, {"bomber", {20, 30}}};
    for (const auto& [troop, corner] : firstTargets) field.supply(troop, 1);
    enter();
    for (const auto& [troop, corner] : firstTargets) EXPECT_EQ(aimOf(drop(troop, {4, 21})), objectAt(corner)) << troop;

    // The walls that are left do not count.
    field.add("wall", {40, 40});
    // Starts afresh with all buildings standing and a second wall. The one tank has to raze its
    // preferred target and then the two others, and 100 percent is reached with both walls still
    // up.
    enter();
    drop("tank", {34, 21});
    EXPECT_TRUE(game().waitUntil([] { return hub().getisFightingOver(); }, 170));
    EXPECT_EQ(hub().getRobPer(), 100);
    EXPECT_EQ(hub().getBattleStar(), 2);
    EXPECT_EQ(hub().wallVector.size(), 2u);
}

TEST_F(BattleAI, AWalkerBreaksTheWallOnItsPathWhileAnAircraftFliesOver) {
    // The ring is 12 tiles on a side, which makes 4 * 12 - 4 = 44 walls.
    field.add("base", {20, 20}).enclose({16, 16}, {27, 27}).supply("swordman", 1).supply("airplane", 1);
    enter();
    TileMapSprite* base = objectAt({20, 20});
    makeTough(base);
    const auto swordman = drop("swordman", {12, 22}), airplane = drop("airplane", {12, 22});
    game().wait(5);
    TileMapSprite* wall = aimOf(swordman);
    ASSERT_TRUE(wall->isWall);
    // The airplane was dropped on the same tile but ignores the ring, and hovers at its own range
    // from the base.
    EXPECT_NEAR(distance(airplane->position(), base->position()), get(airplane, "attack_range"), 0.1);
    EXPECT_GT(damageTo(base), 0);

    ASSERT_TRUE(falls(wall));
    game().wait(5);
    EXPECT_EQ(swordman->getTarget(), base);
    // One wall of the 44 is gone: he goes through the gap and breaks no second one.
    EXPECT_EQ(hub().wallVector.size(), 43u);
}

TEST_F(BattleAI, ADefenceFiresAtTheNearestOfItsKindAndNeverWhileBeingBuilt) {
    field.add("machine_gun", {20, 20}).add("antiaircraft_gun", {20, 24});
    field.add("twomode_gun", {24, 22}, 1, Json::object({{"state", "building"}}));
    field.supply("swordman", 2).supply("airship", 1);
    enter();
    // The airship hangs over the nearer swordman, so what separates the two defences' choices is
    // what each can hit, not distance.
    const auto far = dropDummy("swordman", {16, 22}), near = dropDummy("swordman", {18, 22});
    const auto airship = dropDummy("airship", {18, 22});
    game().wait(3);
    EXPECT_EQ(aimOf(objectAt({20, 20})), near);
    EXPECT_EQ(aimOf(objectAt({20, 24})), airship);
    EXPECT_EQ(objectAt({24, 22})->getTarget(), nullptr);
    EXPECT_GT(damageTo(airship), 0);
    EXPECT_EQ(damageTo(far), 0);

    // Moves the target far away at one stroke. The gun must drop it within 0.2 seconds and turn to
    // the other swordman, who was unhurt until now.
    near->getSpriteModel()->setPosition(tiles::pointOf({3, 3}));
    game().wait(0.2);
    EXPECT_EQ(aimOf(objectAt({20, 20})), far);
}

TEST_F(BattleAI, TheLastDeathEndsTheBattleAndLeavesNoTomb) {
    field.add("barracks", {30, 30}).supply("swordman", 2);
    enter();
    const auto first = drop("swordman", {10, 10});
    // A second swordman is still in stock, so this death does not end the battle, and it leaves a
    // tomb.
    first->attacked(kTough);
    EXPECT_EQ(first->getAIControler(), nullptr);
    EXPECT_TRUE(hub().getIsFighting());
    drop("swordman", {12, 12})->attacked(kTough);
    EXPECT_TRUE(hub().getisFightingOver());
    // The tomb of the first alone: the death at (12, 12) ended the battle.
    EXPECT_THAT(hub().tombVector, ElementsAre(Vec2{10, 10}));
}

TEST_F(BattleAI, ACrowdSpreadsRoundItsTarget) {
    field.add("barracks", {20, 20}).supply("rifleman", 6);
    enter();
    makeTough(objectAt({20, 20}));
    for (int i = 0; i < 6; ++i) drop("rifleman", {12, 21});
    game().wait(8);
    // Holds exact positions, so the count of 6 means that no two stand on the very same point,
    // though all were dropped on one tile.
    std::set<std::pair<float, float>> places;
    for (const TileMapSprite* unit : hub().armySpriteVector) places.insert({unit->position().x, unit->position().y});
    EXPECT_EQ(places.size(), 6u);
}

TEST_F(BattleAI, AUnitThatIsSentOnInMidStepWalksNoFasterAndIgnoresItsOldBullet) {
    field.add("barracks", {40, 10}).add("barracks", {6, 6}).supply("rifleman", 1);
    enter();
    const auto rifleman = drop("rifleman", {11, 8});
    TileMapSprite* first = objectAt({6, 6});
    ASSERT_TRUE(game().waitUntil([&] { return rifleman->getSpriteModel()->state() == "atk_"; }));
    // The rifleman has just begun to shoot at this building. Off the list it cannot be chosen
    // again, so he is sent on to the far barracks while his shot is under way.
    std::erase(hub().buildingVector, first);

    const Vec2 start = rifleman->position();
    // Sends him on 30 times in 3 seconds, mostly in mid step. If an old step kept running beside
    // the new one he would cover more than 3 times his speed, and if each order set him back he
    // would not get 100 pixels far.
    for (int i = 0; i < 30; ++i) {
        AIManager::getInstance()->refindTarget(rifleman->getAIControler());
        game().wait(0.1);
    }
    EXPECT_THAT(distance(start, rifleman->position()), AllOf(Gt(100), Le(3 * get(rifleman, "move_speed"))));
    // One shot's worth: the bullet already fired lands, and no other follows.
    EXPECT_EQ(damageTo(first), get(rifleman, "damage"));
}

TEST_F(BattleAI, ABattleThatIsLeftWithoutAnEndLeavesNothingBehind) {
    field.add("cannon", {20, 20}).supply("tank", 2);
    enter();
    // The test holds on to this unit past its battle, to see that the next enter() has taken its
    // controller away.
    const auto leftBehind = drop("tank", {12, 21});
    game().wait(2);
    enter();
    EXPECT_EQ(leftBehind->getAIControler(), nullptr);
    drop("tank", {12, 21});
    drop("tank", {12, 21});
    EXPECT_TRUE(falls(objectAt({20, 20})));
}

/// Random bases, armies, drops and early ends, back to back.
class RandomBattles : public BattleTest {
protected:
    // Entries are picked by index from the random numbers, so adding or reordering any changes the
    // battle that a seed gives.
    static constexpr const char* kBuildings[] = {
        "base",      "machine_gun", "twomode_gun", "cannon", "fire_tower", "x_tower", "antiaircraft_gun",
        "oil_field", "iron_plant",  "ally_fort",   "camp",   "hero_altar", "builder", "tree_1"};
    static constexpr const char* kCards[] = {"swordman", "rifleman", "engineer",     "tank",           "bomber",
                                             "airship",  "airplane", "flamethrower", "medicalballoon", "skill_1",
                                             "skill_2",  "skill_3",  "skill_4"};

    template <size_t N>
    static const char* anyOf(const char* const (&names)[N]) {
        return names[Random::below(N)];
    }

    void layOutAnyBase() {
        field = {};
        // Corners lie at 11, 16, 21, 26 and 31 on both axes, 25 places with an even chance of
        // being filled. Walls run along multiples of 5, which leaves the four tiles between two
        // such lines to a building.
        for (int m = 11; m < 36; m += 5)
            for (int n = 11; n < 36; n += 5)
                if (Random::below(2) == 0) field.add(anyOf(kBuildings), {m, n});
        for (int rings = Random::below(3); rings > 0; --rings) {
            // Values in braces are worked out from left to right, so the draws keep their order
            // and a seed gives the same ring.
            const Tile first{5 * Random::between(2, 4), 5 * Random::between(2, 4)};
            field.enclose(first, {first.m + 5 * Random::between(1, 3), first.n + 5 * Random::between(1, 3)});
        }
        for (const char* card : kCards) field.supply(card, Random::between(1, 5));
        field.with("other_clan_soldiers",
                   *Json::parse(R"({"swordman": {"2": 3}, "rifleman": {"1": 2}, "airship": {"1": 1}})"));
        field.with("other_heros", *Json::parse(R"([{"id": "101", "level": 1}, {"id": "102", "level": 1}])"));
    }

    /// Fails for a troop that has neither moved nor struck for a long time.
    void watchForIdlers(int second) {
        constexpr int kPatience = 12;
        for (TileMapSprite* unit : hub().armySpriteVector) {
            // A balloon may rightly stand still while nobody is wounded, and a unit without a
            // controller has nothing to act on.
            if (!unit->getAIControler() || unit->getSpriteModelName() == "medicalballoon") continue;
            const TileMapSprite* target = unit->getTarget();
            // Counts as active if any of the three changes: it walks, takes another target, or its
            // target's hitpoints move. A troop that shoots from one spot passes by the last.
            const Activity now{unit->position(), target, target ? get(target, "hitpoints") : 0};
            // A unit seen for the first time gets an empty entry, which differs from what it does
            // now, so its time starts at this second.
            auto& [before, since] = activities[unit];
            if (now != before) std::tie(before, since) = std::tie(now, second);
            // A fatal check leaves this function alone, not the test, so fight() and the loop over
            // the seeds ask HasFatalFailure() themselves.
            ASSERT_LT(second - since, kPatience) << unit->getSpriteModelName() << " stands idle";
        }
    }

    std::string fight(int seed) {
        Random::seed(seed);
        layOutAnyBase();
        enter();
        activities.clear();
        // About a third of the battles are cut off after a short time. The others may run for 120
        // seconds.
        const int lastSecond = Random::below(3) == 0 ? Random::between(2, 30) : 120;
        for (int second = 0; second < lastSecond && !hub().getisFightingOver() && !HasFatalFailure(); ++second) {
            // Three drops a second for the first 20 seconds, at most 60 in all, on tiles that may
            // lie inside the base.
            for (int i = 0; second < 20 && i < 3; ++i)
                drop(anyOf(kCards), {Random::between(0, 45), Random::between(0, 45)});
            // Fixed steps, independent of the real clock, without which a seed would not repeat
            // its battle.
            for (int frame = 0; frame < 30; ++frame) game().step(1.0f / 30);
            watchForIdlers(second);
        }
        // Half of the battles are ended by hand, even if they are over already. The rest are left
        // as they stand, and the next enter() has to cope with that.
        if (Random::below(2) == 0) {
            hub().callbackBattleOver();
            game().wait(3);
        }
        return fmt::format("{}% {} oil {} tombs", hub().getRobPer(), hub().getRobOil(), hub().tombVector.size());
    }

    using Activity = std::tuple<Vec2, const TileMapSprite*, int>;
    std::map<engine::Ref<TileMapSprite>, std::pair<Activity, int>> activities;
};

TEST_F(RandomBattles, NobodyStandsIdle) {
    for (int seed = 1; seed <= 25 && !HasFatalFailure(); ++seed) {
        // Names the seed in a failure, so that its battle can be found.
        SCOPED_TRACE(seed);
        fight(seed);
    }
}

TEST_F(RandomBattles, TheSameSeedGivesTheSameResult) {
    std::string results[2];
    for (std::string& result : results) {
        // The phase of the AI's refresh carries over from one battle to the next.
        comeHomeAgain();
        AIManager::destroyInstance();
        result = fight(7);
    }
    EXPECT_EQ(results[0], results[1]);
    // Guards against two equal results from battles in which nothing was razed. The text starts
    // with the percentage, so 10% does not match.
    EXPECT_THAT(results[0], Not(StartsWith("0%")));
}

}  // namespace
