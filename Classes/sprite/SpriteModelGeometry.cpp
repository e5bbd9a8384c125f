/*
 * Turns a model's stored position into tiles, footprints and AI cells, and tiles back into
 * positions. A building's position is the centre of its footprint, so going to or from its corner
 * tile takes builder_clacAnchorOffset; units use their point as it is. The size comes from the
 * configuration, which must be set first. With a size of 0 the footprint is empty, passes the map
 * check and collides with nothing.
 */
#include <algorithm>

#include "core/Random.h"
#include "sprite/FreeGround.h"
#include "sprite/SpriteModel.h"

using namespace engine;

Vec2 SpriteModel::builder_clacAnchorOffset() const { return {0, -tiles::kHalfHeight * builder_queryTileWidth()}; }

Tile SpriteModel::builder_clacMN() const { return tiles::at(position() - builder_clacAnchorOffset()); }

Tile SpriteModel::builder_clacSaveMN() const { return tiles::at(savedPoint_ - builder_clacAnchorOffset()); }

// Size 3 on corner (10, 12): the tile's top is (1202, 1371), the centre (1202, 1308), and
// builder_clacMN leads back to (10, 12).
void SpriteModel::builder_setXYWithMN(Tile corner) { setPosition(tiles::pointOf(corner) + builder_clacAnchorOffset()); }

std::vector<Tile> SpriteModel::footprintAt(Tile corner) const {
    const int side = builder_queryTileWidth();
    std::vector<Tile> footprint;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) footprint.push_back({corner.m + i, corner.n + j});
    return footprint;
}

Vec2 SpriteModel::randomPointInside() const {
    const int side = builder_queryTileWidth();
    const float m = Random::fraction() * side;
    const float n = Random::fraction() * side;
    // The offset from the top of the corner tile becomes one from the centre: for size 2, m and n
    // of 1 give (0, 0).
    return tiles::offset(m, n) - builder_clacAnchorOffset();
}

bool SpriteModel::builder_checkInMap() const {
    return std::ranges::all_of(builder_getCollisionMN(), tiles::isBuildable);
}

bool SpriteModel::builder_checkCollisionWithBuilder(const std::vector<Tile>& others) const {
    const Tile corner = builder_clacMN();
    const int side = builder_queryTileWidth();
    return std::ranges::any_of(others, [&](Tile tile) { return tiles::covers(corner, side, tile); });
}

bool SpriteModel::getCanBuildPoint(Tile& corner) const {
    constexpr Tile kMiddle{tiles::kCount / 2, tiles::kCount / 2};
    const std::optional<Tile> found = findFreeCornerAround(kMiddle, builder_queryTileWidth());
    if (found) corner = *found;
    return found.has_value();
}

void SpriteModel::sprite_setXYWithTouchXY(Vec2 point) {
    // The casts cut toward zero and pick the int overload, which stores "12" and not "12.000000".
    setProperty("x", static_cast<int>(point.x));
    setProperty("y", static_cast<int>(point.y));
}

void SpriteModel::setWorker_MN(Tile tile) {
    setProperty("worker_m", tile.m);
    setProperty("worker_n", tile.n);
}

Vec2 SpriteModel::getWorkerPos() const {
    constexpr float kOffset = 20;
    return {getPropertyForInt("x") + kOffset, getPropertyForInt("y") + kOffset};
}

stCPoint SpriteModel::AIGetMNFormXY(Vec2 point) {
    const stCPoint cell = tiles::cellAt(point);
    return {cell.m + 1, cell.n + 1};
}

bool SpriteModel::StayOldPoint() const {
    // With no cell noted the unit counts as staying, until upDateOldPoint notes one.
    return oldCell_.m == kNoCell.m || oldCell_.n == kNoCell.n || oldCell_ == AIarmy_clacMN();
}

std::vector<stCPoint> SpriteModel::getStarMapWithType(int space) {
    struct Range {
        int first, last;
    };
    // A camp, five tiles wide, is mostly open ground and blocks no more than a building of three.
    constexpr Range kRanges[] = {{0, 1}, {0, 1}, {-1, 2}, {-2, 3}, {-1, 2}};
    // Size 3 gives -1 to 2, sixteen cells; size 6 gives 0 to 5. For size 0 the loops add nothing
    // and the centre cell alone remains.
    const Range range = space >= 1 && space <= std::ssize(kRanges) ? kRanges[space - 1] : Range{0, space - 1};

    std::vector<stCPoint> cells{{0, 0}};
    for (int m = range.first; m <= range.last; ++m)
        for (int n = range.first; n <= range.last; ++n)
            if (m != 0 || n != 0) cells.push_back({m, n});
    return cells;
}

void SpriteModel::setStarMapWithPoint(stCPoint centre) {
    starMap_ = getStarMapWithType(builder_queryTileWidth());
    for (stCPoint& cell : starMap_) cell = {cell.m + centre.m, cell.n + centre.n};
}
