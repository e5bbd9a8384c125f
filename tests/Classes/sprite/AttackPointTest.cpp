/*
 * Pins down where attackers stand around a building, with coordinates relative to its centre. The
 * first test checks the bare ring for a given size and range, the second how units sharing one
 * spot are spread, and the third how border cells are shared out by use. The helper building
 * carries two rings, one for contact and one at the swordmen's range.
 */
#include <gmock/gmock.h>

#include "sprite/SpriteModel.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{1000, 500};

/// A building with its contact ring and the swordmen's.
struct Building : SpriteModel {
    // The size has to be in the node and the position set before the points are made, since the
    // points depend on them.
    explicit Building(int space) {
        setJSONNode(Json::object({{"space", space}}));
        setPosition(kCentre);
        setAttackPointWithLength(0, 0, 0);
        setAttackPointWithLength(20, 6, 5);
        setPointWithPoint();
    }
};

MATCHER_P2(IsAt, x, y, "") {
    *result_listener << arg.x << ", " << arg.y;
    return distance(arg, {x, y}) < 0.01f;
}

TEST(AttackPoints, RingsWidenAndBulgeWithTheRange) {
    // Index 0 is the lowest point, 4 the left, 8 the top and 12 the right one. For size 3 at
    // length 0, point 13 lies a quarter of the way from (56, 0) to (0, -42), which gives (42,
    // -10.5).
    const struct {
        int space, length, index;
        float x, y;
    } cases[] = {
        {3, 0, 0, 0, -42},     {3, 0, 4, -56, 0},        {3, 0, 8, 0, 42},          {3, 0, 13, 42, -10.5},
        {5, 0, 12, 56, 0},     {1, 29, 2, -42.5, -35.5}, {1, 30, 2, -55, -53.4},    {4, 60, 0, 0, -123},
        {4, 60, 6, -92, 90.5}, {4, 60, 9, 54, 118.35},   {2, 130, 14, 123, -129.5}, {6, 10, 0, 0, -10},
        {6, 10, 4, -80, 52.5},
    };
    for (const auto& c : cases) {
        const auto ring = SpriteModel::getAttackPointWithType(c.space, c.length, 0, 0);
        ASSERT_EQ(ring.size(), 16);
        EXPECT_THAT(ring[c.index].point, IsAt(c.x, c.y)) << c.space << " " << c.length << " " << c.index;
        // The ring is closed: its first and last points name each other as neighbours.
        EXPECT_EQ(ring[0].previous, ring[15].point);
        EXPECT_EQ(ring[15].next, ring[0].point);
    }
    EXPECT_TRUE(SpriteModel::getAttackPointWithType(0, 40, 6, 5).empty());
}

TEST(AttackPoints, ACrowdSpreadsAlongTheRingAndThenInRows) {
    Building building(3);
    const Vec2 below = kCentre - Vec2{0, 300};
    std::vector<Vec2> stands;
    for (int user = 0; user < 13; ++user) {
        const AttackPlace place = building.getAttackPointFromPoint(below, "swordman");
        // The contact point at -42 moved out by the swordmen's 20; asking again changes the stand
        // but not the spot.
        EXPECT_THAT(place.spot - kCentre, IsAt(0, -62));
        stands.push_back(place.stand - place.spot);
    }
    // The neighbours lie 19 to either side and 15.5 up, and a row is 34.52 long.
    EXPECT_THAT(stands[0], IsAt(0, 0));
    EXPECT_THAT(stands[1], IsAt(0, 1));
    EXPECT_THAT(stands[2], IsAt(4.65, 3.79 + 2));
    EXPECT_THAT(stands[3], IsAt(-4.65, 3.79 + 3));
    // Users 2 and 3 step 6 to either side, so user 12 would step 36. That exceeds the row by 1.48,
    // and 1.48 of the 24.52 to the neighbour is (1.15, 0.94), in a second row 5 higher.
    EXPECT_THAT(stands[12], IsAt(1.15, 0.94 + 5));

    EXPECT_THAT(building.getAttackPointFromPoint(below, "bomber").stand - kCentre, IsAt(0, -42));
    EXPECT_THAT(building.getNestPointToAttack(kCentre + Vec2{300, 0}) - kCentre, IsAt(56, 0));
    // Size 0 has no ring, which leaves the centre as the place to stand.
    EXPECT_EQ(Building(0).getAttackPointFromPoint(below, "tank").stand, kCentre);
}

TEST(AttackPoints, TheLeastUsedOfTheNearestBorderCellsIsOffered) {
    // Both sizes fit 4 * (space + 2): 24 cells for 4 and 16 for 2.
    EXPECT_EQ(Building(4).getPointWithPoint().size(), 24);
    Building building(2);
    EXPECT_EQ(building.getPointWithPoint().size(), 16);

    const Vec2 below = kCentre + Vec2{-20, -300};
    // Each answer is counted as used, so the other cell is next; once both are level, the choice
    // returns to 0.
    for (const int expected : {0, 1, 0, 1}) {
        EXPECT_EQ(building.getAttackFormPoint(below).index, expected);
        building.addSubPointCountWithIndex(expected);
    }
}

}  // namespace
