// What each role of the blackboard AI chooses and does. A building of three tiles at (20, 20) has its centre on cell
// (43, 43), and cells along one axis lie 17.5 pixels apart.
#include "Classes/support/BlackboardTest.h"

using namespace engine;
using namespace testing;

namespace {

constexpr Tile kMiddle{20, 20};

class Brain : public BlackboardTest {};

TEST_F(Brain, CarriesOutTheFirstRecordOfTheHighestType) {
    AIControlerData brain;
    EXPECT_EQ(brain.checkWeight(), -1);
    // The records take indices 0 to 3. Two attacks share the highest type, and the earlier one, at
    // 2, wins.
    for (const Type type : {Type::Wait, Type::Move, Type::Attack, Type::Attack}) brain.makeRecordWithType({}, type, {});
    EXPECT_EQ(brain.checkWeight(), 2);
    brain.changeToWait();
    EXPECT_EQ(brain.checkWeight(), 2) << "the wait record stays";
    // With the move record at index 1 gone, the first attack slides from 2 to 1.
    brain.setCurrentIndex(1);
    brain.changeToWait();
    EXPECT_EQ(brain.checkWeight(), 1);
    // An index past the end is allowed: the answer falls to 0, the place of the wait record.
    brain.setCurrentIndex(7);
    brain.changeToWait();
    EXPECT_EQ(brain.checkWeight(), 0);
}

// The reach includes its limit: 170 pixels is accepted, while 170.5 clears the target and sends
// the unit to wait.
TEST_F(Brain, GivesUpATargetBeyondItsReachAndWaitsAWhile) {
    field.add("barracks", kMiddle);
    begin();
    for (const char* name : {"swordman", "bomber"}) {
        const auto unit = attacker(name, at(10, 10));
        const auto within = place("tank", at(10, 10) + Vec2{170, 0}),
                   beyond = place("tank", at(10, 10) + Vec2{170.5, 0});
        brainOf(unit)->attackWithSprite(within);
        EXPECT_EQ(unit->getTarget(), within);
        brainOf(unit)->attackWithSprite(beyond);
        EXPECT_EQ(unit->getTarget(), nullptr);
        EXPECT_EQ(doing(unit), Type::Wait);
        if (unit->getSpriteModelName() == "bomber") {
            EXPECT_EQ(brainOf(unit)->delay.limit, 3);
        }
    }
    // If the 15 values are equally likely, 500 draws miss a given one about once in 10^15 runs, so
    // both ends of the range can be expected to turn up.
    std::vector<int> delays(500);
    std::ranges::generate(delays, AIBlackBoard::getRandTime);
    EXPECT_EQ(std::ranges::min(delays), 1);
    EXPECT_EQ(std::ranges::max(delays), 15);
}

// --- Walking troops and bombers ---

TEST_F(Brain, ATroopWalksUntilNearlyInReachThenApproachesAndAttacks) {
    field.add("barracks", kMiddle);
    begin();
    const struct {
        const char* name;
        // The row where the planned path ends, short of the centre at row 43 by what suits the
        // troop: 6 cells or 105 pixels for a swordman, 14 cells or 245 pixels for a rifleman.
        int lastRow;
    } cases[] = {{"swordman", 37}, {"engineer", 37},     {"bomber", 37},
                 {"tank", 33},     {"flamethrower", 32}, {"rifleman", 29}};
    for (const auto& c : cases) {
        makeTough(objectAt(kMiddle));
        // All start on one cell. Kept paths are looked up by troop name as well, so none of them
        // walks the path of the one before.
        const auto unit = attacker(c.name, at(20, 43));
        EXPECT_EQ(endOfPath(unit), (stCPoint{c.lastRow, 43})) << c.name;
        // The target's own cells have to be open while a way to it is sought. Left open, they
        // would let later walks lead through the building.
        EXPECT_FALSE(hub().getAstarCollisionPoint()->checkPathForRoad(42, 43)) << "the footprint is closed again";
        EXPECT_TRUE(getsHurt(objectAt(kMiddle))) << c.name;
        // The path's last cell is not where it fights from: it goes on in a straight line from
        // there.
        EXPECT_NE(unit->position(), at(c.lastRow, 43)) << c.name;
        kill(unit);
        game().wait(1);
    }
}

TEST_F(Brain, NearItsTargetATroopNeedsNoPath) {
    field.add("barracks", kMiddle);
    begin();
    // The distance counts from the building's corner, 56 pixels right of its centre. At 64 from
    // the corner the swordman has his target at once, at 65 he has to walk.
    const Vec2 rightCorner = at(43, 43) + Vec2{56, 0};
    EXPECT_EQ(attacker("swordman", rightCorner + Vec2{64, 0})->getTarget(), objectAt(kMiddle));

    // Both start on the very same point, and must not end on the same one.
    const auto first = attacker("swordman", rightCorner + Vec2{65, 0}),
               second = attacker("swordman", first->position());
    EXPECT_EQ(first->getSpriteModel()->state(), "move_");
    game().wait(2);
    EXPECT_EQ(second->getTarget(), objectAt(kMiddle));
    EXPECT_NE(first->position(), second->position());
}

TEST_F(Brain, AWalkThatEndsElsewhereIsPlannedAnew) {
    field.add("barracks", kMiddle);
    begin();
    const auto unit = attacker("swordman", at(20, 43));
    // Reports the walk as finished while the unit is still at its start, far from the end of its
    // path.
    brainOf(unit)->moveEnd();
    EXPECT_EQ(doing(unit), Type::Wait);
    tick();
    EXPECT_EQ(doing(unit), Type::Move);
}

// The engineer goes for the oil field at (73, 23) and the tank for the cannon at (73, 73), though
// both stand 12 rows from the barracks.
TEST_F(Brain, ATroopTakesWhatItPrefersElseWhatIsCheapestToReach) {
    field.add("barracks", kMiddle).enclose({18, 18}, {24, 24}).add("builder", {12, 28});
    field.add("oil_field", {35, 10}).add("cannon", {35, 35});
    begin();
    const auto goalOf = [&](const char* name, Vec2 from) { return recordOf(attacker(name, from)).goal; };
    EXPECT_EQ(goalOf("engineer", at(31, 43)), (stCPoint{73, 23}));
    EXPECT_EQ(goalOf("tank", at(31, 43)), (stCPoint{73, 73}));
    // The barracks is 12 rows away, the hut at (26, 58) is 5 rows and 15 columns away. The walls
    // make the nearer one dearer. From column 42 the hut is 16 columns off, which is beyond sight,
    // so the walled barracks is taken after all.
    EXPECT_EQ(goalOf("swordman", at(31, 43)), (stCPoint{26, 58})) << "farther than the barracks, but not walled in";
    EXPECT_EQ(goalOf("swordman", at(31, 42)), (stCPoint{43, 43})) << "the hut is out of sight";
}

TEST_F(Brain, WithNothingInSightATroopComparesTheLastFiveOrTakesTheNearestBucket) {
    field.add("builder", {15, 15}).add("builder", {5, 16});
    for (int n = 25; n <= 34; n += 3) field.add("builder", {38, n});
    begin();
    // Takes the hut at (12, 34) out of the buckets but leaves it standing, so that the two ways of
    // choosing give different answers. With six buildings the bucket decides, and it holds (32,
    // 32).
    board().deleteObstacleWithSprite(objectAt({5, 16}));
    EXPECT_EQ(recordOf(attacker("swordman", at(10, 10))).goal, (stCPoint{32, 32}));
    kill(objectAt({38, 25}));
    // With five buildings left they are compared themselves, and (12, 34) is nearer than (32, 32).
    // A rifleman is sent because the swordman's path from this cell may still be kept.
    EXPECT_EQ(recordOf(attacker("rifleman", at(10, 10))).goal, (stCPoint{12, 34}));
}

// The wall tile (17, 21) has its centre on cell (35, 43). The swordman stops 3 rows before it and
// the tank 5, to break it. The rifleman's path ends at row 29, just as without walls, because from
// there he reaches the barracks.
TEST_F(Brain, AWallOnThePathIsAttackedUnlessItCanBeShotOver) {
    field.add("barracks", kMiddle).enclose({17, 17}, {25, 25});
    begin();
    const struct {
        const char* name;
        int lastRow;
        Tile victim;
    } cases[] = {{"swordman", 32, {17, 21}}, {"tank", 30, {17, 21}}, {"rifleman", 29, kMiddle}};
    for (const auto& c : cases) {
        makeTough(objectAt(c.victim));
        const auto unit = attacker(c.name, at(20, 43));
        EXPECT_EQ(endOfPath(unit), (stCPoint{c.lastRow, 43})) << c.name;
        EXPECT_TRUE(getsHurt(objectAt(c.victim))) << c.name;
        kill(unit);
    }
}

// The hut's centre at (22, 50) is closer to the start than either wall, yet it takes no damage. Of
// the walls, the one at row 35 is nearer than the one at row 61, and the path ends 4 rows before
// it.
TEST_F(Brain, ABomberWalksUpToTheNearestWallPastAnyBuilding) {
    field.add("builder", {10, 24}).add("wall", {17, 21}).add("wall", {30, 21});
    begin();
    const Unit wall = objectAt({17, 21});
    const auto bomber = attacker("bomber", at(20, 43));
    EXPECT_EQ(endOfPath(bomber), (stCPoint{31, 43}));
    EXPECT_TRUE(getsHurt(wall));
    EXPECT_EQ(damageTo(objectAt({10, 24})), 0);
}

TEST_F(Brain, AStraightApproachStopsShortOfAFootprint) {
    field.add("barracks", kMiddle);
    begin();
    // The test for free ground looks one cell further on both axes, so to it the footprint covers rows 41 to 44.
    EXPECT_EQ(AIControlerData::getPosWithTwoPoint(at(32, 43), at(40, 43)), at(40, 43));
    EXPECT_EQ(AIControlerData::getPosWithTwoPoint(at(33, 43), at(41, 43)), AIControlerData::kNoPoint);
    // The end at row 51 is free, but the footprint lies between, and that is enough to refuse.
    EXPECT_EQ(AIControlerData::getPosWithTwoPoint(at(35, 43), at(51, 43)), AIControlerData::kNoPoint);
    // Instead of refusing, this one falls back to the last free point. The ends fit steps of four
    // cells: from 30 they are 34, 38 and the blocked 42, so 38 is the end. From 38 the very first
    // step is blocked, which leaves no point.
    const struct {
        int from, to;
        Vec2 end;
    } cases[] = {{28, 40, at(40, 43)}, {30, 42, at(38, 43)}, {34, 46, at(38, 43)}, {38, 50, AIControlerData::kNoPoint}};
    for (const auto& c : cases)
        EXPECT_EQ(AIControlerData::getEndPosWithTwoPoint(at(c.from, 43), at(c.to, 43)), c.end) << c.from;
}

TEST_F(Brain, DefendingUnitsDrawOffThoseWhoCanHitThem) {
    field.add("barracks", {35, 35});
    begin();
    const auto flyer = place("airplane", at(20, 30), true), walker = place("tank", at(40, 43), true);
    // The engineer and the tank have no target in the table, which makes it null: they do not let
    // units draw them off.
    const struct {
        const char* name;
        TileMapSprite* target;
    } cases[] = {{"swordman", walker}, {"rifleman", flyer}, {"flamethrower", flyer}, {"engineer"}, {"tank"}};
    for (const auto& c : cases) EXPECT_EQ(brainOf(attacker(c.name, at(20, 43)))->getAttackTarget(), c.target) << c.name;
    EXPECT_TRUE(getsHurt(walker));
    EXPECT_TRUE(getsHurt(flyer));

    EXPECT_EQ(attacker("swordman", at(39, 42))->getTarget(), walker);
    EXPECT_EQ(attacker("rifleman", at(48, 43))->getTarget(), walker);
    // From 15 rows away he has to walk first, up to row 48, which is 8 rows from the walker and
    // the distance at which the one before him could fire at once.
    const auto late = attacker("rifleman", at(55, 43));
    EXPECT_EQ(endOfPath(late), (stCPoint{48, 43}));
    // The walker goes from row 40 to 41, even nearer to the rifleman, but the walk was planned for
    // its old place, so on arrival he decides anew.
    walker->getSpriteModel()->setPosition(at(41, 43));
    finishWalk(late);
    EXPECT_EQ(doing(late), Type::Wait) << "its target has moved on";
}

TEST_F(Brain, AWallBeforeADefendingUnitIsBrokenFirst) {
    field.add("barracks", {35, 35}).enclose({17, 17}, {25, 25});
    begin();
    // Taken before the fight, because the wall is to be dead by the time it is asked.
    const Unit wall = objectAt({17, 21});
    const auto guard = place("tank", at(43, 43), true);
    set(attacker("swordman", at(20, 43)), "damage", 1000);
    EXPECT_TRUE(getsHurt(guard));
    EXPECT_TRUE(wall->isDead());
}

// --- The attacker's flyers ---

TEST_F(Brain, AFlyerTakesWhatItPrefersElseTheNearestAndOnlyAPlaneHuntsUnits) {
    field.add("barracks", kMiddle).add("cannon", {26, 20});
    begin();
    const Unit cannon = objectAt({26, 20});
    const auto guard = place("tank", at(30, 30), true);
    // Both start 7 rows from the barracks, the nearest building, and must leave it alone: the
    // cannon is 19 rows away, and the guard is a unit.
    const auto airship = attacker("airship", at(36, 43)), airplane = attacker("airplane", at(36, 43));
    ASSERT_TRUE(getsHurt(guard));
    ASSERT_TRUE(getsHurt(cannon));
    EXPECT_EQ(damageTo(objectAt(kMiddle)), 0);

    makeTough(objectAt(kMiddle));
    kill(cannon);
    kill(guard);
    EXPECT_TRUE(playUntil([&] { return airship->getTarget() == objectAt(kMiddle); }));
    EXPECT_TRUE(playUntil([&] { return airplane->getTarget() == objectAt(kMiddle); }));
    // An airplane strikes from less than 130 pixels. At exactly 130 it still flies closer.
    EXPECT_EQ(doing(attacker("airplane", at(43, 43) + Vec2{129, 0})), Type::Attack);
    EXPECT_EQ(doing(attacker("airplane", at(43, 43) + Vec2{130, 0})), Type::Move);
}

TEST_F(Brain, ABalloonHealsTheNearestWoundedWalkerAndThenRests) {
    field.add("barracks", {35, 35});
    begin();
    // The two nearest are no patients: the tank is unhurt, and the airplane is hurt but flies. The
    // balloon therefore waits until the farther tank is wounded.
    const auto whole = place("tank", at(22, 20)), patient = place("tank", at(32, 20)),
               flyer = place("airplane", at(21, 20));
    flyer->attacked(10);
    const auto balloon = attacker("medicalballoon", at(20, 20));
    tick(3);
    EXPECT_EQ(doing(balloon), Type::Wait);

    patient->attacked(10);
    tick();
    EXPECT_EQ(doing(balloon), Type::Move);
    ASSERT_TRUE(playUntil([&] { return doing(balloon) == Type::Wait; }));
    EXPECT_EQ(damageTo(patient), 0);

    whole->getSpriteModel()->setPosition(at(60, 20));
    balloon->getSpriteModel()->setPosition(whole->position() + Vec2{120, 0});
    whole->attacked(10);
    // Starts the rest anew at a known moment. It lasts 20 ticks: after 19 the balloon still waits,
    // although a wounded tank is within its range of 120 pixels.
    brainOf(balloon)->cureOver(balloon);
    tick(19);
    EXPECT_EQ(doing(balloon), Type::Wait);
    tick();
    EXPECT_EQ(doing(balloon), Type::Attack) << "exactly at its range";
}

// --- The defending side ---

TEST_F(Brain, ADefenceFiresAtTheNearestThatItCanHitUnlessItPrefersAnother) {
    // Distances are pixels to the side of the defence, and chosen is an index into attackers. The
    // machine gun passes over the airplane at 90, which it cannot hit. A preferred tank at 269
    // beats a swordman at 100, but at 270 it is out of reach. The cannon skips the tank at 160 as
    // too close and takes the one at 250. Of two attackers 100 away, the one placed first is
    // taken.
    const struct {
        const char *defence, *prefers;
        std::vector<std::pair<const char*, int>> attackers;
        int chosen;
    } cases[] = {
        {"machine_gun", "", {{"airplane", 90}, {"tank", 200}, {"swordman", 160}}, 2},
        {"machine_gun", "tank", {{"swordman", 100}, {"tank", 269}}, 1},
        {"machine_gun", "tank", {{"tank", 270}, {"swordman", 100}}, 1},
        {"cannon", "", {{"tank", 160}, {"tank", 250}}, 1},
        {"antiaircraft_gun", "", {{"tank", 100}, {"airship", 200}}, 1},
        {"twomode_gun", "", {{"tank", 200}, {"airship", 100}, {"tank", -100}}, 1},
    };
    for (const auto& c : cases) {
        field = Battlefield().add(c.defence, kMiddle);
        begin();
        TileMapSprite* defence = objectAt(kMiddle);
        defence->getSpriteModel()->setProperty("prefer_target", c.prefers);
        board().addDefenseForAI(defence);
        std::vector<Unit> units;
        for (const auto& [name, away] : c.attackers) units.push_back(place(name, at(43, 43) + Vec2{away, 0}));
        EXPECT_TRUE(getsHurt(units[c.chosen])) << c.defence;
        EXPECT_EQ(defence->getTarget(), units[c.chosen]) << c.defence;

        kill(units[c.chosen]);
        EXPECT_EQ(doing(defence), Type::Wait);
        // The first report of its end takes the defence off the board's list and says so. A second
        // one finds nothing.
        EXPECT_TRUE(board().defenseBuildSpriteDead(defence));
        EXPECT_FALSE(board().defenseBuildSpriteDead(defence));
    }
}

TEST_F(Brain, ADefenderOnFootWalksIntoRangeOfTheNearestAttacker) {
    field.add("barracks", {35, 35});
    begin();
    const auto raider = place("tank", at(20, 43));
    place("tank", at(70, 43));
    const struct {
        const char* name;
        // A lastRow left out is 0, which is also what an empty path gives: that unit is in range
        // from the start and attacks without walking. So a bomber walks from row 22 but strikes
        // from 21.
        int startRow, lastRow;
    } cases[] = {{"swordman", 40, 20}, {"rifleman", 40, 28}, {"bomber", 22, 20},
                 {"swordman", 21},     {"rifleman", 28},     {"bomber", 21}};
    for (const auto& c : cases) {
        // The same tank serves all six cases, so it has to outlast them.
        makeTough(raider);
        const auto unit = defender(c.name, at(c.startRow, 43));
        EXPECT_EQ(endOfPath(unit).m, c.lastRow) << c.name << c.startRow;
        EXPECT_EQ(doing(unit), c.lastRow ? Type::Move : Type::Attack) << c.name << c.startRow;
        EXPECT_TRUE(getsHurt(raider)) << c.name << c.startRow;
        kill(unit);
    }
    EXPECT_THAT(board().getDefenceArmyArray(), IsEmpty());
}

TEST_F(Brain, ADefendingFlyerStopsAtItsRangeFromAWalker) {
    field.add("barracks", {35, 35});
    begin();
    // Only 50 pixels from the airplane, much nearer than the tank will be, but a flyer does not
    // rouse it.
    place("airship", at(20, 20) + Vec2{250, 0});
    const auto airplane = defender("airplane", at(20, 20) + Vec2{300, 0});
    EXPECT_EQ(doing(airplane), Type::Wait);
    const auto raider = place("tank", at(20, 20));
    EXPECT_TRUE(getsHurt(raider));
    // It flies in from 300 pixels and stops once it is 130 away.
    EXPECT_EQ(airplane->position(), at(20, 20) + Vec2(130, 0));
}

TEST_F(Brain, ADefendingBalloonTendsTheNearestDamagedBuilding) {
    field.add("barracks", kMiddle).add("barracks", {24, 16});
    begin();
    const auto balloon = defender("medicalballoon", at(43, 43) + Vec2{300, 0});
    tick(3);
    EXPECT_EQ(doing(balloon), Type::Wait);

    // The other barracks stays whole, so it is no candidate. The balloon comes in from 300 pixels
    // to its range of 120 and tends from there.
    objectAt(kMiddle)->attacked(10);
    EXPECT_TRUE(playUntil([&] { return balloon->getTarget() == objectAt(kMiddle); }));
    EXPECT_EQ(balloon->position(), at(43, 43) + Vec2(120, 0));
}

}  // namespace
