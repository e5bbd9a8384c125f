/*
 * Finds ways over the battle grid with a best-first search from cell to neighbouring cell. Both
 * searches share one set of nodes and one open list, which begin makes ready by raising a stamp,
 * so only one can run at a time. The goal's parent links are then followed back to give the path.
 * Ways to a list of targets are also cached, and the cache holds good only as long as the grid
 * stays the same.
 */
#include "ai/MSearch.h"

#include "ai/Nearest.h"
#include "core/Log.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kStepCost = 10;
constexpr int kLeastWallPenalty = 200;
/// What a wall costs in the search from cell to cell.
constexpr int kWallToll = 500;

// Squared, so neighbours are 1 apart in a straight line and 2 on the diagonal, while ten cells
// away already counts 100.
int getNodeFar(stCPoint a, stCPoint b) { return (a.m - b.m) * (a.m - b.m) + (a.n - b.n) * (a.n - b.n); }

stCPoint cellOf(const TileMapSprite& sprite) { return tiles::cellAt(sprite.position()); }

// An estimate of 50 becomes 250 and one of 900 becomes 1800, so a wall is at least 200 dearer than
// open ground and costs more the further it is from the goal.
int withWallPenalty(int estimate) { return estimate + std::max(estimate, kLeastWallPenalty); }

/// The cells around one, itself included, as far as they lie in the grid.
struct Neighbourhood {
    // In the corner {0,0} this leaves the four cells from {0,0} to {1,1}, so callers need no
    // bounds check.
    explicit Neighbourhood(stCPoint cell)
        : first(AiGrid::clamp({cell.m - 1, cell.n - 1})), last(AiGrid::clamp({cell.m + 1, cell.n + 1})) {}

    stCPoint first, last;
};

}  // namespace

void MSearch::setMap(const AiGrid& grid) {
    grid_ = &grid;
    // Fresh nodes carry stamp 0, which no search uses, as begin raises the stamp first.
    nodes_.assign(AiGrid::kCells, {});
}

void MSearch::cleanMap() {
    grid_ = nullptr;
    nodes_.clear();
}

TileMapSprite* MSearch::searchAir(stCPoint start, const SpriteList& targets) {
    return nearestOf(targets, [=](const TileMapSprite* target) { return getNodeFar(cellOf(*target), start); });
}

MSearch::Path MSearch::search(stCPoint start, const SpriteList& targets, bool passAll) {
    const TileMapSprite* nearest = searchAir(start, targets);
    if (!nearest) return {};
    start = AiGrid::clamp(start);
    // A failed search is stored as well: its empty path spares others at the same start a second
    // walk over the grid.
    const auto [way, isNew] = cache_.try_emplace({AiGrid::indexOf(start), nearest, AiGrid::indexOf(cellOf(*nearest))});
    if (isNew) way->second = findWay(start, *nearest, targets, passAll);
    return way->second;
}

MSearch::Path MSearch::findWay(stCPoint start, const TileMapSprite& nearest, SpriteList targets, bool passAll) {
    const stCPoint aim = AiGrid::clamp(cellOf(nearest));
    // The start is never a goal, and finding that out would cost a walk over the whole grid.
    if (nearest.isUnit && aim == start) return {};
    // The list is a copy, so sorting it for the binary search leaves the caller's order alone, on
    // which ties between equally near targets depend.
    std::ranges::sort(targets);
    const auto isGoal = [&](const pointNode& node) {
        return (nearest.isUnit && node.cell == aim) ||
               (node.occupant && std::ranges::binary_search(targets, node.occupant));
    };

    begin(start);
    while (pointNode* current = takeBest()) {
        const pointNode* reached = nullptr;
        const Neighbourhood around(current->cell);
        for (int m = around.first.m; m <= around.last.m; ++m) {
            for (int n = around.first.n; n <= around.last.n; ++n) {
                pointNode& next = nodeAt({m, n});
                if (next.closed) continue;
                // A straight step adds 10 and a diagonal one 20: from a G of 30 the neighbours
                // cost 40 or 50.
                const int cost = current->G + kStepCost * getNodeFar(next.cell, current->cell);
                const bool isWall = next.occupant && next.occupant->isWall;
                if (next.open) {
                    shorten(next, *current, cost);
                } else if (isGoal(next)) {
                    next.parent = current;
                    // The search stops at the first cell that touches a goal, without weighing
                    // whether another goal could be reached more cheaply.
                    reached = &next;
                    break;  // only this row: a goal in a later one wins
                } else if (next.occupant && !isWall && !passAll) {
                    // Closing it keeps the other neighbours of this building from looking at it
                    // again.
                    next.closed = true;
                } else {
                    const int estimate = getNodeFar(next.cell, aim);
                    open(next, *current, cost, isWall ? withWallPenalty(estimate) : estimate);
                }
            }
        }
        if (reached) return pathTo(reached);
    }
    return {};
}

MSearch::Path MSearch::search(stCPoint start, stCPoint goal) {
    const TileMapSprite* wanted = grid_->at(goal);
    int visited = 0;
    const auto found = [&](const pointNode* end) {
        logDebug("\n 已找到目标");
        logDebug("寻路消耗 {}  ", visited);
        return pathTo(end);
    };

    begin(AiGrid::clamp(start));
    while (pointNode* current = takeBest()) {
        ++visited;
        // A unit that already stands on the wanted building gets an empty path, as the start has
        // no parent.
        if (current->occupant == wanted) return found(current);
        const Neighbourhood around(current->cell);
        for (int m = around.first.m; m <= around.last.m; ++m) {
            for (int n = around.first.n; n <= around.last.n; ++n) {
                pointNode& next = nodeAt({m, n});
                if (next.closed) continue;
                if (next.occupant == wanted) {
                    next.parent = current;
                    ++visited;
                    return found(&next);
                }
                if (next.occupant && !next.occupant->isWall) continue;
                const int step = getNodeFar(next.cell, current->cell);
                if (next.open) {
                    shorten(next, *current, current->G + kStepCost * step);
                } else {
                    // The toll is part of the cost so far, so it is carried on to the cells behind
                    // the wall.
                    const int toll = next.occupant ? kWallToll : 0;
                    open(next, *current, current->G + step + toll, getNodeFar(next.cell, goal));
                }
            }
        }
    }
    logDebug("寻路消耗 {}  ", visited);
    logDebug("\n目的地不可达到");
    return {};
}

void MSearch::begin(stCPoint start) {
    // Raising the stamp makes all nodes stale at once, which saves clearing the whole grid for
    // each search. It must come before nodeAt, or the start would keep its old fields.
    ++stamp_;
    openList_.assign(1, &nodeAt(start));
}

MSearch::pointNode& MSearch::nodeAt(stCPoint cell) {
    pointNode& node = nodes_[AiGrid::indexOf(cell)];
    if (node.stamp != stamp_) node = {.cell = cell, .occupant = grid_->at(cell), .stamp = stamp_};
    return node;
}

MSearch::pointNode* MSearch::takeBest() {
    if (openList_.empty()) return nullptr;
    // The comparison is turned round, so this heap hands out the node with the smallest F.
    std::pop_heap(openList_.begin(), openList_.end(), compareAStarNode);
    pointNode* best = openList_.back();
    openList_.pop_back();
    best->closed = true;
    return best;
}

void MSearch::open(pointNode& node, pointNode& from, int cost, int estimate) {
    node.parent = &from;
    node.G = cost;
    node.H = estimate;
    node.F = cost + estimate;
    node.open = true;
    openList_.push_back(&node);
    std::push_heap(openList_.begin(), openList_.end(), compareAStarNode);
}

// The estimate stays as it was, with any wall penalty in it; only the way to the node gets
// cheaper. An equal cost keeps the earlier parent.
void MSearch::shorten(pointNode& node, pointNode& from, int cost) {
    if (cost >= node.G) return;
    node.parent = &from;
    node.G = cost;
    node.F = cost + node.H;
    // Lifting just this node would be quicker, but orders equal costs differently and so changes paths.
    std::make_heap(openList_.begin(), openList_.end(), compareAStarNode);
}

MSearch::Path MSearch::pathTo(const pointNode* end) {
    Path path;
    // The start has no parent, so it ends the loop and is left out of the path.
    for (const pointNode* node = end; node->parent; node = node->parent) path.push_back(node->cell);
    std::ranges::reverse(path);
    return path;
}
