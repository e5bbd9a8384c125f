#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "ai/AiGrid.h"

/// Finds ways over the battle grid. It is no textbook A*: the estimate is a squared distance, so from afar the search
/// runs straight at its goal; a diagonal step costs two straight ones and may cut corners; and a wall can be crossed,
/// at a price that lies in the estimate. Every battle and replay depends on these very paths.
class MSearch {
public:
    /// The cells from the first step to the goal; empty when there is no way.
    using Path = std::vector<stCPoint>;

    /// The grid must outlast the search.
    void setMap(const AiGrid& grid);
    void cleanMap();
    /// To be called whenever the grid has changed.
    void forgetPaths() { cache_.clear(); }

    /// The way onto the first of the listed buildings that it touches while heading for the nearest, or to the cell of
    /// the nearest unit. With `passAll` no building is in the way.
    Path search(stCPoint start, const SpriteList& targets, bool passAll = false);
    /// The way onto whatever stands on `goal`, with walls dearer than anything else.
    Path search(stCPoint start, stCPoint goal);
    /// The nearest of the list as the crow flies; null for an empty list.
    static TileMapSprite* searchAir(stCPoint start, const SpriteList& targets);

private:
    struct pointNode {
        stCPoint cell;
        int H = 0, F = 0, G = 0;
        TileMapSprite* occupant = nullptr;
        bool open = false, closed = false;
        pointNode* parent = nullptr;
        /// The search to which the fields belong; a node is reset when a later search first looks at it.
        int stamp = 0;
    };
    /// The start, the nearest target and its cell: a unit that has walked on is not looked for where it was.
    using WayKey = std::tuple<int, const TileMapSprite*, int>;

    static constexpr auto compareAStarNode = [](const pointNode* a, const pointNode* b) { return b->F < a->F; };

    Path findWay(stCPoint start, const TileMapSprite& nearest, SpriteList targets, bool passAll);
    void begin(stCPoint start);
    pointNode& nodeAt(stCPoint cell);
    pointNode* takeBest();
    void open(pointNode& node, pointNode& from, int cost, int estimate);
    void shorten(pointNode& node, pointNode& from, int cost);
    static Path pathTo(const pointNode* end);

    const AiGrid* grid_ = nullptr;
    std::vector<pointNode> nodes_;
    std::vector<pointNode*> openList_;
    int stamp_ = 0;
    std::map<WayKey, Path> cache_;
};
