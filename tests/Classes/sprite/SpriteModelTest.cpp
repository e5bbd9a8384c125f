/*
 * Checks the property store of a map object and the geometry that ties points, tiles and half-tile
 * cells together, on bare models without a game. The first tests follow writes to a listener, the
 * production queue and the two factories. The geometry tests place square footprints by their
 * corner tile and convert there and back.
 */
#include "sprite/SpriteModel.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

// The model knows only its side and its corner, which is all that the geometry checks read.
Ref<SpriteModel> building(int side, Tile corner) {
    Ref<SpriteModel> model = make<SpriteModel>();
    model->setJSONNode(Json::object({{"space", side}}));
    model->builder_setXYWithMN(corner);
    return model;
}

struct Recorder : SpriteModelListener {
    std::vector<std::string> writes;
    void updateView(std::string_view key, const std::string& value) override {
        writes.push_back(std::string(key) + "=" + value);
    }
};

}  // namespace

TEST(SpriteModel, TellsEachListenerOnceOfEveryWriteAsText) {
    SpriteModel model;
    Recorder recorder;
    model.addListener(&recorder);
    // The second registration must have no effect. The two "lv=3" below come from two writes; a
    // doubled listener would also show "x=12.500000" twice.
    model.addListener(&recorder);
    model.setProperty("lv", 3);
    model.setProperty("lv", 3);
    model.setProperty("x", 12.5f);
    model.setProperty("cast", true);
    model.sprite_setXYWithTouchXY({500.7, 300.2});
    // One removal must be enough although the recorder was added twice, so the write of "state"
    // does not show up.
    model.removeListener(&recorder);
    model.setProperty("state", "normal");

    // Repeated values are reported too. Floats become text with six decimals, true becomes "1",
    // and touch positions are cut to whole numbers, 500.7 to "500".
    EXPECT_THAT(recorder.writes, testing::ElementsAre("lv=3", "lv=3", "x=12.500000", "cast=1", "x=500", "y=300"));
    EXPECT_EQ(model.getPropertyForStr("never"), "");
    EXPECT_EQ(model.getPropertyForInt("never"), 0);
}

TEST(SpriteModel, CountsWhatItsProductionQueueHolds) {
    SpriteModel model;
    for (const char* name : {"tank", "rifleman", "tank"}) model.builder_addProductionQueue(name);
    model.builder_removeProductionQueue("tank");
    model.builder_removeProductionQueue("rifleman");
    EXPECT_THAT(model.builder_getProductionQueue(), testing::ElementsAre("tank"));
    // The model also keeps the number of each queued kind as a property under the kind's name: two
    // tanks less one leave 1.
    EXPECT_EQ(model.getPropertyForInt("tank"), 1);
}

TEST(SpriteModel, FactoriesReadTheRecordAndPlaceTheObject) {
    const Json record = Json::object({{"lv", 2}, {"name", "cannon"}, {"type", "defense"}, {"state", "normal"}});
    // The tile is not in the record itself: the outer key "12" is m and the inner key "30" is n.
    const Ref<SpriteModel> cannon(SpriteModel::createWithBuilderNode({"12", Json::object({{"30", record}})}));
    EXPECT_EQ(cannon->level(), 2);
    EXPECT_EQ(cannon->name(), "cannon");
    EXPECT_EQ(cannon->type(), "defense");
    EXPECT_EQ(cannon->state(), "normal");
    // The record lacks this key, so the factory has to fill it in.
    EXPECT_EQ(cannon->getPropertyForStr("isOutOfAttackRand"), "0");
    EXPECT_EQ(cannon->getServerJSonnode()["lv"].asInt(), 2);
    EXPECT_EQ(cannon->builder_clacMN(), (Tile{12, 30}));

    // This factory takes a point instead of a tile, and supplies direction, state and level
    // itself.
    const Ref<SpriteModel> troop(
        SpriteModel::createWithArmyBarracks(Json::object({{"type", "soldiers"}, {"name", "tank"}}), {500.7, 300.2}));
    EXPECT_EQ(troop->getPropertyForStr("x"), "500");
    EXPECT_EQ(troop->getPropertyForStr("y"), "300");
    EXPECT_EQ(troop->getPropertyForStr("direct"), "u");
    EXPECT_EQ(troop->state(), "stand_");
    EXPECT_EQ(troop->level(), 1);
}

TEST(TileGeometry, EveryCornerTileSurvivesTheWayThroughItsPosition) {
    // A fixed position is needed beside the loop, which would still pass if both conversions were
    // shifted by the same amount.
    EXPECT_EQ(building(3, {5, 5})->position(), Vec2(1258, 1560));
    for (int side = 0; side <= 5; ++side)
        for (int m = 0; m < tiles::kCount; ++m)
            for (int n = 0; n < tiles::kCount; ++n) ASSERT_EQ(building(side, {m, n})->builder_clacMN(), (Tile{m, n}));
}

TEST(TileGeometry, CutsPointsTowardZero) {
    // From the first point, 28 to the right raises m by one and 28 to the left raises n by one.
    // The last point lies above the map's top, where the negative fraction is cut to 0; rounding
    // down would give -1.
    const struct {
        Vec2 point;
        Tile tile;
    } cases[] = {{{1258, 1812}, {0, 0}}, {{1286, 1812}, {1, 0}}, {{1230, 1812}, {0, 1}}, {{1258, 1860}, {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(tiles::at(c.point), c.tile) << c.point.x << " " << c.point.y;
}

TEST(TileGeometry, AFootprintMustLieWhollyOnBuildableGround) {
    // A side of 3 at corner 38 covers tiles 38 to 40 and still fits, while corner 39 would reach
    // 41. At the other end, 5 is the first buildable tile.
    const struct {
        Tile corner;
        bool fits;
    } cases[] = {{{5, 5}, true}, {{38, 38}, true}, {{4, 20}, false}, {{39, 20}, false}, {{20, 39}, false}};
    for (const auto& c : cases) EXPECT_EQ(building(3, c.corner)->builder_checkInMap(), c.fits) << c.corner.m;
    // The footprint covers tiles 5 to 7 both ways. One listed tile inside it, here (7, 7), is
    // enough for a collision.
    EXPECT_TRUE(building(3, {5, 5})->builder_checkCollisionWithBuilder({{8, 5}, {7, 7}}));
    EXPECT_FALSE(building(3, {5, 5})->builder_checkCollisionWithBuilder({{8, 5}, {4, 7}}));
}

TEST(TileGeometry, HalfTileCellsAndTheBlocksOfBuildings) {
    const Vec2 point = SpriteModel::AIGetXYFormMN({10, 20});
    EXPECT_EQ(tiles::cellAt(point), (stCPoint{10, 20}));
    // Not the inverse of AIGetXYFormMN: it yields one cell more in both directions, unlike
    // tiles::cellAt. Exchanging the two would shift a cell by one.
    EXPECT_EQ(SpriteModel::AIGetMNFormXY(point), (stCPoint{11, 21}));
    // Cells are half a tile wide, so the centre is twice the corner plus the side: 2 * 10 + 3 = 23
    // and 2 * 20 + 3 = 43.
    EXPECT_EQ(building(3, {10, 20})->AIbuilder_clacCenterMN(), (stCPoint{23, 43}));

    // Indexed by side. The counts do not grow steadily, as side 5 has 16 cells after the 36 of
    // side 4, so they are listed and not computed.
    const size_t cellsBySide[] = {1, 4, 4, 16, 36, 16, 36};
    for (int side = 0; side < 7; ++side) EXPECT_EQ(SpriteModel::getStarMapWithType(side).size(), cellsBySide[side]);
}
