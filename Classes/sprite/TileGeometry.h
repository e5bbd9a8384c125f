#pragma once

#include "core/Geometry.h"

/// A place on one of the two grids: a tile of the town, or a half-tile cell of the battle AI.
/// A step in m goes down and to the right on screen, a step in n down and to the left.
struct stCPoint {
    int m = 0;
    int n = 0;

    bool operator==(const stCPoint&) const = default;
};
using Tile = stCPoint;

/// The isometric grid, in the coordinates of the map's ground node.
namespace tiles {

constexpr int kCount = 46;
constexpr int kFirstBuildable = 5;
constexpr int kLastBuildable = 40;

constexpr float kWidth = 56;
constexpr float kHeight = 42;
constexpr float kHalfWidth = kWidth / 2;
constexpr float kHalfHeight = kHeight / 2;
constexpr float kOriginX = 1258;
constexpr float kOriginY = 1833;

/// The way across the screen that m and n steps along the two axes make.
inline engine::Vec2 offset(float m, float n) { return {kHalfWidth * (m - n), -kHalfHeight * (m + n)}; }

/// The top corner of a tile.
inline engine::Vec2 pointOf(Tile tile) { return engine::Vec2{kOriginX, kOriginY} + offset(tile.m, tile.n); }

/// The top corner of a half-tile cell.
inline engine::Vec2 pointOfCell(stCPoint cell) {
    return engine::Vec2{kOriginX, kOriginY} + offset(cell.m * 0.5f, cell.n * 0.5f);
}

/// The diamond of that size under a point. It cuts toward zero, so just beyond the two upper edges is still row 0.
inline stCPoint diamondAt(engine::Vec2 point, float width, float height) {
    const float across = (point.x - kOriginX) / width;
    const float up = (point.y - kOriginY) / height;
    return {static_cast<int>(across - up), -static_cast<int>(across + up)};
}
inline Tile at(engine::Vec2 point) { return diamondAt(point, kWidth, kHeight); }
inline stCPoint cellAt(engine::Vec2 point) { return diamondAt(point, kHalfWidth, kHalfHeight); }

/// Whether the square of side x side tiles that starts at corner holds the tile.
constexpr bool covers(Tile corner, int side, Tile tile) {
    return tile.m >= corner.m && tile.m < corner.m + side && tile.n >= corner.n && tile.n < corner.n + side;
}
constexpr bool isOnMap(Tile tile) { return covers({0, 0}, kCount, tile); }
constexpr bool isBuildable(Tile tile) {
    return covers({kFirstBuildable, kFirstBuildable}, kLastBuildable - kFirstBuildable + 1, tile);
}

}  // namespace tiles
