/*
 * Walks a square spiral and returns the first corner whose whole footprint, reaching toward higher
 * m and n, is buildable and free.
 */
#include "sprite/FreeGround.h"

#include "core/Log.h"
#include "data/DataManager.h"

namespace {

constexpr int kLongestRun = 39;

bool isFree(Tile corner, int side) {
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const Tile tile{corner.m + i, corner.n + j};
            if (!tiles::isBuildable(tile) || hub().cellAt(tile) != kCellFree) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Tile> findFreeCornerAround(Tile centre, int side) {
    Tile tile = centre;
    // A run goes along n and then m, and the next one is a tile longer and reversed. From (10,10):
    // (10,11), (9,11), (9,10), (9,9), (10,9), (11,9). After 39 runs, 1560 tiles, it gives up.
    for (int run = 1, step = 1; run <= kLongestRun; ++run, step = -step) {
        for (int i = 0; i < 2 * run; ++i) {
            if (i < run) {
                tile.n += step;
            } else {
                tile.m -= step;
            }
            engine::logDebug("sx={},sy={}", tile.m, tile.n);
            if (isFree(tile, side)) return tile;
        }
    }
    return std::nullopt;
}
