/*
 * Checks grid searches on small maps whose answers can be worked out by hand, and on random maps
 * against an independent flood fill. A cell is a row m and a column n, stored in a flat map at m *
 * width + n. Where cellsOf is used the whole route is compared, so a change in how ties are broken
 * fails the test even at equal cost. A finder keeps its map, wall prices and last cost between
 * calls, so the steps within a test build on each other.
 */
#include "ai/blackboard/AStar.h"

#include <gmock/gmock.h>

#include <random>

#include "ai/blackboard/CSortMap.h"

namespace {

/// "01 12" for the cells (0, 1) and (1, 2).
template <class Node>
std::string cellsOf(const std::vector<Node>& nodes) {
    std::string text;
    // Readable only while rows and columns stay below 10, since nothing separates the two numbers
    // of a cell.
    for (const Node& node : nodes) text += (text.empty() ? "" : " ") + std::to_string(node.m) + std::to_string(node.n);
    return text;
}

bool isOpen(int cell) { return cell == AStar::kRoad || cell == AStar::kWall; }

/// Whether a walk over open cells leads from the first cell to the last, whatever those two hold.
bool floodReaches(const std::vector<int>& map, int width) {
    const int count = static_cast<int>(map.size());
    // Serves as both queue and visited list. The loop goes by index because push_back may move the
    // elements while it runs.
    std::vector<int> reached{0};
    for (size_t next = 0; next < reached.size(); ++next) {
        const int from = reached[next];
        for (int to = 0; to < count; ++to) {
            if (std::abs(to / width - from / width) > 1 || std::abs(to % width - from % width) > 1) continue;
            // Tested before isOpen, so a blocked last cell still counts as reached.
            if (to == count - 1) return true;
            if (isOpen(map[to]) && std::ranges::count(reached, to) == 0) reached.push_back(to);
        }
    }
    return false;
}

TEST(AStar, FindsALegalPathExactlyWhenAFloodGetsThrough) {
    constexpr int kWidth = 11, kHeight = 7, kValues[] = {0, 0, 0, 2, 1, -1, 9};
    // The fixed seed gives the same 200 maps on every run, so a reported round can be repeated.
    std::mt19937 chance(1);
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> map(kWidth * kHeight);
        for (int& cell : map) cell = kValues[chance() % std::size(kValues)];
        AStar finder(map.data(), kWidth, kHeight);
        const auto path = finder.findPath(0, 0, kHeight - 1, kWidth - 1);
        ASSERT_EQ(!path.empty(), floodReaches(map, kWidth)) << round;
        ASSERT_EQ(finder.getIsSucceed(), !path.empty());
        if (path.empty()) continue;

        ++found;
        EXPECT_EQ(path.front().m + path.front().n, 0);
        EXPECT_EQ(path.back().m * kWidth + path.back().n, kWidth * kHeight - 1);
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_EQ(std::max(std::abs(path[i].m - path[i - 1].m), std::abs(path[i].n - path[i - 1].n)), 1);
            EXPECT_TRUE(i + 1 == path.size() || isOpen(map[path[i].m * kWidth + path[i].n]));
        }
    }
    // Guards against a lopsided mix of maps, in which one of the two outcomes would hardly be
    // tested.
    EXPECT_THAT(found, testing::AllOf(testing::Gt(40), testing::Lt(160)));
}

// A straight step costs 10 and a diagonal one 14, so the first route is 14 + 14 + 10 + 10 = 48.
// The last route has six steps worth 68, yet 58 is expected: the step onto its blocked goal adds
// nothing.
TEST(AStar, TakesThePathThatItsEstimateLeadsTo) {
    const struct {
        std::vector<int> map;
        AStarNode goal;
        const char* path;
        int cost;
    } cases[] = {
        // The estimate counts a diagonal step as two, so those come first.
        {{0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0},
         {2, 4},
         "00 11 22 23 24",
         48},
        // Corners may be cut, even between two buildings.
        {{0, 1, 0, 1, 0,  //
          1, 0, 1, 0, 1,  //
          1, 1, 1, 1, 1},
         {0, 4},
         "00 11 02 13 04",
         56},
        // Out of a dead end, and into a goal that would block anyone else's way.
        {{0, 0, 0, 9, 1,  //
          0, 9, 9, 9, 0,  //
          0, 0, 0, 0, 0},
         {0, 4},
         "00 10 21 22 23 14 04",
         58},
    };
    for (const auto& c : cases) {
        AStar finder(c.map, 5, 3);
        EXPECT_EQ(cellsOf(finder.findPath(0, 0, c.goal.m, c.goal.n)), c.path);
        EXPECT_EQ(finder.getpath_F(), c.cost) << c.path;
    }
}

TEST(AStar, WallsAreFreeUntilTheyHaveACost) {
    AStar finder({0, 2, 0,  //
                  1, 0, 1},
                 3, 2);
    EXPECT_EQ(cellsOf(finder.findPath(0, 0, 0, 0)), "00");
    EXPECT_EQ(cellsOf(finder.findPath(0, 0, 0, 2)), "00 01 02");
    EXPECT_EQ(finder.getpath_F(), 10);

    // A straight step onto a wall now costs 70 and a diagonal one 80. Through the wall the route
    // would cost 70 + 10 = 80, so the two diagonals at 14 + 14 = 28 win until cell (1, 1) is
    // blocked.
    finder.setMapPriority(AStar::kWall, 70, 80);
    EXPECT_EQ(cellsOf(finder.findPath(0, 0, 0, 2)), "00 11 02");
    EXPECT_EQ(finder.getpath_F(), 28);

    finder.changeMapDataIndex(1, 1, AStar::kObstacle);
    EXPECT_EQ(cellsOf(finder.findPath(0, 0, 0, 2)), "00 01 02");
    finder.changeMapDataIndex(0, 1, AStar::kClosed);
    EXPECT_TRUE(finder.findPath(0, 0, 0, 2).empty());
    EXPECT_EQ(finder.getpath_F(), 80) << "still that of the last success";
}

TEST(AStar, SelectionsKeepTheCheapestGoalAndStopAtAWall) {
    AStar finder({1, 0, 0, 0, 0, 2, 0, 1}, 8, 1);
    // Cell 7 is three columns away and cell 0 four, so 7 is the goal, but the returned path ends
    // at the wall in column 5.
    EXPECT_EQ(cellsOf(finder.getSub_H_Path(0, 4)), "04 05");
    EXPECT_EQ(finder.getSubStarNode()->n, 7);
    EXPECT_EQ(cellsOf(finder.getSub_H_Path(0, 2, finder.getObstacle())), "02 01 00");

    const std::vector<AStarNode> goals{{0, 2}, {0, 4}, {0, 3}, {0, 1}};
    // The result points into the caller's vector, so goals has to outlive it.
    EXPECT_EQ(finder.getSub_H_Obstacle(0, 2, goals), &goals[2]) << "not its own cell, and the first of two equals";
    EXPECT_EQ(finder.getSub_H_Obstacle(0, 2, {}), nullptr);
    EXPECT_TRUE(finder.getSub_H_Path(0, 2, {}).empty());

    int row = -1, column = -1;
    // The wall in column 5 is two steps away, 2 * 10, and the obstacle in column 0 is three.
    EXPECT_EQ(finder.findNearPoint(0, 3, row, column), 20);
    EXPECT_EQ(column, 5);
}

TEST(AStar, AVisionIsACopyWithObstaclesOffTheMap) {
    int map[] = {0, 2, 0, 0};
    AStar finder(map, 2, 2);
    finder.setMapPriority(AStar::kWall, 70, 80);
    AStar vision = finder.getVision(1, 0, 0);
    finder.deleteMap();
    EXPECT_EQ(map[1], 2);

    EXPECT_FALSE(vision.checkPathForRoad(0, 1));
    // The margin of 1 moves cell (0, 0) to (1, 1) in the vision, and changeForVisionPath moves it
    // back. The cost of 70 shows that the wall price was carried over.
    AStar::Path path = vision.findPath(1, 1, 1, 2);
    EXPECT_EQ(vision.getpath_F(), 70);
    EXPECT_EQ(cellsOf(AStar::changeForVisionPath(path, 1, 0, 0)), "00 01");
}

TEST(CSortMap, OrdersCellsByItsOwnSwaps) {
    // All eight neighbours tie at 10. Swapping 11 to the front drops 00 into its old place, where
    // a stable sort would have kept 00 second.
    EXPECT_EQ(cellsOf(CSortMap(3, 10, 10).scortMaptoArray(1, 1)), "11 01 02 10 00 12 20 21 22");
    EXPECT_EQ(cellsOf(CSortMap(3, 10, 14).scortMaptoArray(0, 0)), "00 01 10 11 02 20 12 21 22");
    // The point may lie outside the map: from (4, 5) the nearest cell is (2, 2), two diagonal
    // steps and one straight, 28 + 10.
    EXPECT_EQ(CSortMap(3, 10, 14).scortMaptoArray(4, 5).front().H, 38);
}

}  // namespace
