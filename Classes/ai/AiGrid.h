#pragma once

#include <algorithm>
#include <vector>

#include "data/GameTypes.h"
#include "sprite/TileGeometry.h"

/// Which building blocks each half-tile cell of a battle. Units occupy no cells.
class AiGrid {
public:
    static constexpr int kSide = kMapHalfTiles;
    static constexpr int kCells = kSide * kSide;

    static constexpr bool contains(stCPoint cell) { return tiles::covers({0, 0}, kSide, cell); }
    static constexpr int indexOf(stCPoint cell) { return cell.m * kSide + cell.n; }
    /// The nearest cell of the grid, for a unit that has been pushed over its edge.
    static constexpr stCPoint clamp(stCPoint cell) {
        return {std::clamp(cell.m, 0, kSide - 1), std::clamp(cell.n, 0, kSide - 1)};
    }

    TileMapSprite* at(stCPoint cell) const { return contains(cell) ? cells_[indexOf(cell)] : nullptr; }
    /// A building blocks a square of its collision width in the middle of its footprint.
    void add(TileMapSprite* building) { fill(*building, building); }
    void remove(const TileMapSprite* building) { fill(*building, nullptr); }

private:
    void fill(const TileMapSprite& building, TileMapSprite* occupant);

    std::vector<TileMapSprite*> cells_ = std::vector<TileMapSprite*>(kCells);
};
