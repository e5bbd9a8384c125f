/*
 * Checks the blackboard that one kind of battle AI shares: its kept paths, its buckets of
 * buildings by distance, its lists of units and its lock. A test lays out a base in field and
 * opens it with begin(), then sends in units and moves time on with tick() or game().wait().
 * enter() opens a battle without the blackboard, which the first test relies on. Defences take
 * part once a test hands them to addDefenseForAI(). Because the paths, lists and lock are shared,
 * what one unit does early in a test can decide what a later one finds.
 */
#include "Classes/support/BlackboardTest.h"

#include "core/Random.h"

using namespace engine;
using namespace testing;

namespace {

class Blackboard : public BlackboardTest {
protected:
    // Turns the nodes that the sort map returns into cells, so that a test can name buildings by
    // their centres.
    static std::vector<stCPoint> nearestBucket(stCPoint from) {
        std::vector<stCPoint> cells;
        for (const AStarNode& node : board().getObstacleFromSortMap(from)) cells.push_back(cellOf(node));
        return cells;
    }
};

// The tank still razes the gun, so units fight here without a brain from the blackboard.
TEST_F(Blackboard, HasNoPartInARealBattle) {
    field.add("machine_gun", {20, 20}).add("wall", {17, 21}).supply("tank", 1);
    enter();
    const auto tank = drop("tank", {10, 21});
    makeTough(tank);
    ASSERT_TRUE(falls(objectAt({20, 20})));
    EXPECT_EQ(brainOf(tank), nullptr);
    EXPECT_EQ(hub().getAstarCollision(), nullptr);

    // Making the blackboard reseeds the game's chance, so this shows that there was none.
    Random::seed(1);
    // What seed 1 gives when nothing reseeds in between. Had the blackboard existed already,
    // board() below would leave the chance alone and the same number would come again.
    const int unseeded = Random::next();
    Random::seed(1);
    EXPECT_TRUE(board().getLock());
    EXPECT_NE(Random::next(), unseeded);
}

// The airship stays where it was put and the rifleman gets no target, yet the balloon is listed as
// a doctor. The defending swordman is not listed at all.
TEST_F(Blackboard, StartsNothingWhileStoppedUntilAnAttackerComes) {
    field.add("barracks", {20, 20});
    begin();
    board().battleOver();
    hub().setIsFighting(false);
    const auto airship = attacker("airship", at(20, 43));
    const auto rifleman = attacker("rifleman", at(36, 43));
    attacker("medicalballoon", at(20, 43));
    defender("swordman", at(60, 60));
    game().wait(1);
    EXPECT_EQ(airship->position(), at(20, 43));
    EXPECT_EQ(rifleman->getTarget(), nullptr);
    EXPECT_EQ(board().getAiDoctorArray().size(), 1);
    EXPECT_THAT(board().getDefenceArmyArray(), IsEmpty());

    hub().setIsFighting(true);
    // The arrival itself clears the lock, even that of a worker, which gets no brain.
    const auto worker = attacker("worker", at(20, 43));
    EXPECT_FALSE(board().getLock());
    EXPECT_EQ(brainOf(worker), nullptr);
    EXPECT_FALSE(worker->getSpriteModel()->isFresh);
}

// A kept path is found by its start cell and the troop's name together: a rifleman on the same
// cell gets -1, and so does a swordman one row further.
TEST_F(Blackboard, KeepsAPlannedWalkFor26TicksOrUntilItsBuildingFalls) {
    field.add("barracks", {20, 20}).add("barracks", {35, 35});
    begin();
    attacker("swordman", at(20, 43));
    EXPECT_EQ(board().checkForPathCach({20, 43}, "rifleman"), -1);
    EXPECT_EQ(board().checkForPathCach({21, 43}, "swordman"), -1);

    // No search could find a way now.
    for (int m = 0; m < kMapHalfTiles; ++m) hub().getAstarCollisionPoint()->changeMapDataIndex(25, m, AStar::kClosed);
    // Row 25 is now closed from edge to edge between the start at row 20 and the barracks, so a
    // path to row 37 can have come from the first swordman's walk alone.
    EXPECT_EQ(endOfPath(attacker("swordman", at(20, 43))), (stCPoint{37, 43}));
    board().AddCachPath({1, 1}, {}, "tank", {});
    // The five ticks while the board is stopped do not age the paths. If they did, the path would
    // be gone before the check that follows 26 running ticks.
    board().battleOver();
    tick(5);
    board().openTimer();
    tick(26);
    EXPECT_EQ(board().checkForPathCach({20, 43}, "swordman"), 0);
    tick();
    EXPECT_EQ(board().checkForPathCach({1, 1}, "tank"), -1);
    EXPECT_EQ(doing(attacker("swordman", at(20, 43))), Type::Wait);

    // Two neighbouring entries lead to the barracks at (43, 43). Its fall must take out both, so
    // that the lookup comes to the third, which leads to (73, 73).
    for (const stCPoint target : {stCPoint{43, 43}, {43, 43}, {73, 73}})
        board().AddCachPath({}, target, "tank", {.goal = target});
    kill(objectAt({20, 20}));
    EXPECT_EQ(board().getCachRecord(board().checkForPathCach({}, "tank")).goal, (stCPoint{73, 73}));
}

// In a straight line from (30, 5) the huts at (42, 18) and (46, 22) are about 18 and 23 cells away
// and share a bucket. The third, at (18, 62), is about 58 away and turns up once both are gone.
TEST_F(Blackboard, FindsAllBuildingsOfTheNearestBucketThatHasAny) {
    field.add("builder", {20, 8}).add("builder", {22, 10}).add("builder", {8, 30});
    begin();
    EXPECT_THAT(nearestBucket({30, 5}), UnorderedElementsAre(stCPoint{42, 18}, stCPoint{46, 22}));
    EXPECT_THAT(nearestBucket({5, 50}), ElementsAre(stCPoint{18, 62}));

    // Three ways for a building to leave the buckets: by its cell, by its sprite, and by removal
    // from the map. With none left the result is empty.
    board().reCheckInvalidWithMN({42, 18});
    EXPECT_THAT(nearestBucket({30, 5}), ElementsAre(stCPoint{46, 22}));
    board().deleteObstacleWithSprite(objectAt({22, 10}));
    EXPECT_THAT(nearestBucket({30, 5}), ElementsAre(stCPoint{18, 62}));
    map().removeBuildSprite(objectAt({8, 30}), true);
    game().frame();
    EXPECT_THAT(nearestBucket({30, 5}), IsEmpty());
}

TEST_F(Blackboard, ABreachRecallsThoseAtWallsNearby) {
    field.add("barracks", {20, 20}).add("wall", {10, 10}).add("wall", {30, 10});
    begin();
    const Vec2 breach = objectAt({10, 10})->position();
    // Sets the target by hand, so that a unit can be busy with something other than what it would
    // choose from its place.
    const auto busyAt = [&](float away, Tile target) {
        const Unit unit = attacker("swordman", breach + Vec2{away, 0});
        unit->setTarget(objectAt(target));
        return unit;
    };
    // The limit is 400 pixels, itself excluded: 399 is recalled, 400 is not. The third unit stands
    // well inside but aims at a building, so it walks on.
    const auto near = busyAt(399, {30, 10}), far = busyAt(400, {30, 10}), atBuilding = busyAt(100, {20, 20});
    kill(objectAt({10, 10}));
    EXPECT_EQ(doing(far), Type::Move);
    EXPECT_EQ(doing(atBuilding), Type::Move);
    // One tick turns the recalled unit to waiting, and the next gives it a new walk.
    tick();
    EXPECT_EQ(doing(near), Type::Wait);
    tick();
    EXPECT_EQ(doing(near), Type::Move);
}

TEST_F(Blackboard, ADeathEndsTheBattleOnceNothingIsLeftToDrop) {
    field.add("barracks", {20, 20});
    begin();
    const auto first = attacker("airship", at(20, 43)), second = attacker("airplane", at(20, 43));
    const auto rifleman = attacker("rifleman", at(30, 43));
    kill(first);
    EXPECT_EQ(board().getAiAirAttackArray().size(), 1);
    game().wait(0.1);
    EXPECT_EQ(brainOf(first), nullptr);
    EXPECT_TRUE(hub().getIsFighting());

    // Empties the stock of troops to drop. The next death then ends the battle although the
    // rifleman still lives, and he halts on the spot.
    hub().armyVector.clear();
    kill(second);
    EXPECT_TRUE(board().getLock());
    EXPECT_TRUE(hub().getisFightingOver());
    const Vec2 halted = rifleman->position();
    game().wait(0.5);
    EXPECT_EQ(rifleman->position(), halted);
}

// The second enter() replaces the map while brains of both sides and a defence are still listed.
// The doctor's brain stays in its list, but its unit reads as null.
TEST_F(Blackboard, OutlivesTheMapThatItsBrainsWereOn) {
    field.add("machine_gun", {20, 20});
    begin();
    board().addDefenseForAI(objectAt({20, 20}));
    attacker("medicalballoon", at(10, 10));
    defender("medicalballoon", at(10, 10));
    enter();
    game().wait(0.2);
    EXPECT_EQ(board().getAiDoctorArray().front()->getSelf(), nullptr);
}

TEST_F(Blackboard, AMixedArmyRazesADefendedBase) {
    field.add("base", {20, 20}).enclose({18, 18}, {25, 25});
    field.add("cannon", {28, 20}).add("antiaircraft_gun", {20, 28}).add("oil_field", {12, 12}).add("builder", {32, 32});
    begin();
    for (TileMapSprite* defence : hub().defenseVector) board().addDefenseForAI(defence);
    int row = 20;
    // The pairs stand on rows 24 to 56, four apart. The balloon heals by a negative damage, so it
    // gets -10 where the others get 150.
    for (const char* name : {"swordman", "rifleman", "engineer", "flamethrower", "tank", "bomber", "airship",
                             "airplane", "medicalballoon"}) {
        set(attacker(name, at(12, row += 4)), "damage", name == std::string("medicalballoon") ? -10 : 150);
        set(defender(name, at(60, row)), "hitpoints", 300);
    }
    EXPECT_TRUE(playUntil([] { return board().getLock(); }, 120));
    EXPECT_THAT(hub().buildingVector, IsEmpty());
    EXPECT_TRUE(hub().getisFightingOver());
    // Nothing is checked after this: the second lets frames run once the buildings are gone and
    // the battle is over.
    game().wait(1);
}

// --- Perception ---

TEST_F(Blackboard, AnAttackerPushedOutOfRangeDecidesAgainTwoTicksLater) {
    field.add("barracks", {20, 20});
    begin();
    const auto shooting = attacker("rifleman", at(36, 43)), walking = attacker("rifleman", at(10, 43));
    // The flag matters to the one that is shooting: it drops its target, waits, and has it back on
    // the third tick. The walking one goes on and keeps the flag.
    for (TileMapSprite* unit : {shooting, walking}) set(unit, "isOutOfAttackRand", true);
    tick(2);
    EXPECT_EQ(doing(shooting), Type::Wait);
    EXPECT_EQ(shooting->getTarget(), nullptr);
    tick();
    EXPECT_EQ(shooting->getTarget(), objectAt({20, 20}));
    EXPECT_EQ(doing(walking), Type::Move);
    EXPECT_TRUE(get(walking, "isOutOfAttackRand"));
}

TEST_F(Blackboard, ADefenceWaitsItsTicksAndStandsStillUnderASpell) {
    field.add("machine_gun", {20, 20});
    begin();
    TileMapSprite* gun = objectAt({20, 20});
    board().addDefenseForAI(gun);
    place("tank", at(36, 43));
    // Counts ticks until the gun has a target, and gives up at 30, which therefore means that it
    // did not fire. At least one tick passes even if it has a target, so the 5 at the end also
    // shows that the flag made it let go of the tank first.
    const auto ticksToOpenFire = [&] {
        int ticks = 0;
        do {
            tick();
        } while (++ticks < 30 && !gun->getTarget());
        return ticks;
    };
    gun->getSpriteModel()->isInvalid = true;
    EXPECT_EQ(ticksToOpenFire(), 30);
    gun->getSpriteModel()->isInvalid = false;
    EXPECT_EQ(ticksToOpenFire(), 2);
    set(gun, "isOutOfAttackRand", true);
    EXPECT_EQ(ticksToOpenFire(), 5);
}

}  // namespace
