/*
 * Runs the path search over a grid filled from the buildings of a real battle field. Buildings are
 * placed by tile while searches work in cells, two to a tile each way, so tile 20 starts at cell
 * 40. Each test sets up its field, calls layOut to enter the battle and fill the grid, and then
 * searches. The search remembers paths, so later answers can depend on earlier ones.
 */
#include "Classes/support/BattleTest.h"

using namespace engine;
using namespace testing;

namespace {

class GridSearch : public BattleTest {
protected:
    void layOut() {
        enter();
        for (TileMapSprite* building : hub().nonDecorSpriteVector) grid.add(building);
        search.setMap(grid);
    }
    int wallsOn(const MSearch::Path& path) const {
        return std::ranges::count_if(path, [&](stCPoint cell) { return grid.at(cell) && grid.at(cell)->isWall; });
    }

    // Declared before search, so it is destroyed after it.
    AiGrid grid;
    MSearch search;
};

TEST_F(GridSearch, ABuildingBlocksTheMiddleOfItsFootprintAndAPathEndsOnIt) {
    field.add("barracks", {20, 20});
    layOut();
    TileMapSprite* barracks = objectAt({20, 20});
    // The barracks covers cells 40 to 45, but its outer ring stays free to walk on and only 41 to
    // 44 block.
    for (int row = 39; row <= 46; ++row) EXPECT_EQ(grid.at({row, 42}) != nullptr, row >= 41 && row <= 44) << row;

    // Of the goals beside a cell, the first in the last row wins.
    EXPECT_THAT(search.search({42, 40}, {barracks}), ElementsAre(stCPoint{43, 41}));
    EXPECT_THAT(search.search({40, 42}, {barracks}), ElementsAre(stCPoint{41, 41}));
    EXPECT_THAT(search.search({37, 43}, {barracks}),
                ElementsAre(stCPoint{38, 43}, stCPoint{39, 43}, stCPoint{40, 43}, stCPoint{41, 42}));
    EXPECT_EQ(grid.at(search.search({30, 30}, stCPoint{43, 43}).back()), barracks);

    const stCPoint nearestBlocked = AIManager::getInstance()->RadarSearch({38, 42}, "any", false).front();
    // The answer is an offset from the asking cell: (38, 42) + (3, 0) is (41, 42), the first
    // blocked row of the barracks.
    EXPECT_EQ(nearestBlocked, (stCPoint{3, 0}));
    EXPECT_THAT(AIManager::getInstance()->RadarSearch({38, 42}, "wall", false), IsEmpty());
}

TEST_F(GridSearch, AShortWallIsWalkedRoundAndARingIsCrossed) {
    field.add("barracks", {10, 10}).add("wall", {8, 11}).add("barracks", {30, 30}).enclose({28, 28}, {34, 34});
    layOut();
    const MSearch::Path round = search.search({10, 22}, {objectAt({10, 10})});
    EXPECT_EQ(wallsOn(round), 0);
    const MSearch::Path through = search.search({50, 62}, {objectAt({30, 30})});
    // One wall tile is two cells thick, so a single crossing counts two.
    EXPECT_EQ(wallsOn(through), 2);
    EXPECT_EQ(grid.at(through.back()), objectAt({30, 30}));
}

TEST_F(GridSearch, BuildingsShutTheWayAndAPathIsRememberedUntilTheGridChanges) {
    field.add("barracks", {20, 20}).enclose({18, 18}, {24, 24});
    layOut();
    // Without the flag these are ordinary buildings, which a path may not cross as it would a
    // wall.
    for (TileMapSprite* wall : hub().wallVector) wall->isWall = false;
    const SpriteList targets{objectAt({20, 20})};
    EXPECT_THAT(search.search({20, 20}, targets), IsEmpty());
    EXPECT_THAT(search.search({21, 20}, targets, true), Not(IsEmpty()));

    grid.remove(objectAt({18, 21}));
    // The gap is already there, but the remembered failure is still the answer until forgetPaths.
    EXPECT_THAT(search.search({20, 20}, targets), IsEmpty());
    search.forgetPaths();
    EXPECT_THAT(search.search({20, 20}, targets), Not(IsEmpty()));
}

TEST_F(GridSearch, AUnitIsFoundWhereItIsNow) {
    field.add("barracks", {40, 40}).supply("tank", 1);
    layOut();
    const auto tank = dropDummy("tank", {10, 10});
    // The tank's tile (10, 10) is cell (20, 20), so this search starts on its goal and has no step
    // to return.
    EXPECT_THAT(search.search({20, 20}, {tank}), IsEmpty());
    EXPECT_EQ(search.search({25, 20}, {tank}).back(), (stCPoint{20, 20}));
    tank->getSpriteModel()->setPosition(tiles::pointOfCell({30, 20}));
    // Same start and target as before the move and no forgetPaths between them, so a remembered
    // path must not be used for a unit that has moved.
    EXPECT_EQ(search.search({25, 20}, {tank}).back(), (stCPoint{30, 20}));
}

}  // namespace
