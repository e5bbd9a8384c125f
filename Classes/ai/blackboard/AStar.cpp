/*
 * Finds ways over a grid of cell values with an A* search, and picks the cheapest of several goals
 * by searching for each. Every search starts from a fresh copy of the nodes, keeps its open nodes
 * in a heap and follows parent pointers back for the path. The flag and cost left by the last
 * search are what the choice between goals is based on. A window around a cell can be cut out as a
 * smaller grid, whose cells must be shifted back before they are used on the large one.
 */
#include "ai/blackboard/AStar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Log.h"

namespace {

// Straight and diagonal steps are in the ratio of 1 to the square root of 2, kept in whole
// numbers.
constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 14;

// A wall is not among these, so a path may lead through one; checkPathForWall() then cuts it
// there.
bool blocks(int cell) { return cell == AStar::kClosed || cell == AStar::kBuilding || cell == AStar::kObstacle; }

// Counts rows and columns without diagonals: from (2, 3) to (5, 7) it is (4 + 3) * 10 = 70.
int estimate(const AStarNode& from, const AStarNode& goal) {
    return (std::abs(from.n - goal.n) + std::abs(from.m - goal.m)) * kStraightCost;
}

// Follows the parents back to the start, the one node without a parent, and so has to be reversed.
AStar::Path pathTo(const AStarNode& goal) {
    AStar::Path path;
    for (const AStarNode* node = &goal; node; node = node->parent) path.push_back(*node);
    std::reverse(path.begin(), path.end());
    return path;
}

char markOf(int cell) {
    switch (cell) {
        case AStar::kObstacle: return '^';
        case AStar::kWall: return '#';
        case AStar::kRoad: return '.';
        default: return 'B';
    }
}

}  // namespace

AStar::AStar(int* map, int width, int height) {
    setMap(map, width, height);
    setMapPriority(kRoad, kStraightCost, kDiagonalCost);
}

AStar::AStar(std::vector<int> map, int width, int height) : AStar(map.data(), width, height) {
    m_ownMap = std::move(map);  // A move leaves the cells where they are.
}

// The cells are not copied: an array handed in from outside has to outlive its use here. The nodes
// are rebuilt to match the new size.
void AStar::setMap(int* map, int width, int height) {
    m_map = map;
    m_width = width;
    m_height = height;
    initAStarArray();
}

void AStar::deleteMap() {
    m_ownMap = std::vector<int>();
    setMap(nullptr, 0, 0);
}

void AStar::initAStarArray() {
    m_freshNodes.clear();
    // Row by row, because indexOf() is used to find a cell's node in this list.
    for (int row = 0; row < m_height; ++row)
        for (int column = 0; column < m_width; ++column) m_freshNodes.push_back({row, column});
    resetAStarArray();
}

// Clears costs and parents of the last search by copying the untouched nodes. The open list points
// into m_nodes, so it is emptied too.
void AStar::resetAStarArray() {
    m_openList.clear();
    m_listed.assign(m_freshNodes.size(), Listed::No);
    m_nodes = m_freshNodes;
}

void AStar::setMapPriority(int value, int straight, int diagonal) { m_costs.push_back({value, straight, diagonal}); }

void AStar::copyMapPriority(const std::vector<CostPriority>& rows) {
    m_costs.insert(m_costs.end(), rows.begin(), rows.end());
}

int AStar::clacGToParent(int row, int column, const AStarNode& parent) const {
    // The first row for a value wins, so a row added later for the same value has no effect.
    const auto cost = std::ranges::find(m_costs, cellAt(row, column), &CostPriority::value);
    if (cost == m_costs.end()) return 0;
    // Sharing a row or a column with the parent makes it a straight step.
    return parent.m == row || parent.n == column ? cost->straight : cost->diagonal;
}

void AStar::changeMapDataIndex(int row, int column, int value) {
    if (isOnMap(row, column)) m_map[indexOf(row, column)] = value;
}

// The wall stays as the last cell, so the caller can read from the path what has to be broken.
void AStar::checkPathForWall(Path& path) const {
    const auto wall =
        std::ranges::find_if(path, [this](const AStarNode& node) { return checkPathForWall(node.m, node.n); });
    if (wall != path.end()) path.erase(wall + 1, path.end());
}

std::vector<AStarNode> AStar::getObstacle() const {
    std::vector<AStarNode> buildings;
    for (const AStarNode& node : m_nodes)
        if (cellAt(node.m, node.n) == kBuilding) buildings.push_back(node);
    return buildings;
}

// Returns the cells from start to goal, both included, or an empty path if either is off the map
// or no way exists. With start and goal the same, the path is that one cell.
AStar::Path AStar::findPath(int row, int column, int goalRow, int goalColumn) {
    resetAStarArray();
    m_succeeded = false;
    if (!isOnMap(row, column) || !isOnMap(goalRow, goalColumn)) return {};

    const AStarNode& goal = m_nodes[indexOf(goalRow, goalColumn)];
    AStarNode& start = m_nodes[indexOf(row, column)];
    start.H = estimate(start, goal);
    open(start);

    int examined = 0;
    while (!m_succeeded && !m_openList.empty()) {
        AStarNode& current = closeCheapest();
        // The goal counts as reached when it is taken from the heap, not when it is first seen, so
        // a cheaper way to it can still replace the first. Both refer to the same node array, so
        // comparing addresses is enough.
        m_succeeded = &current == &goal;
        if (!m_succeeded) examined += examineNeighbours(current, goal);
    }
    engine::logDebug("cost = {}", examined);
    if (!m_succeeded) return {};

    // Set only on success; after a failure it still holds the cost of the search before, which
    // chooseGoal() has to reckon with.
    m_pathF = goal.F;
    return pathTo(goal);
}

void AStar::open(AStarNode& node) {
    m_listed[indexOf(node.m, node.n)] = Listed::Open;
    m_openList.push_back(&node);
    std::ranges::push_heap(m_openList, compareAStarNode);
}

// pop_heap() moves the front node to the back, from where it is removed. The open list must not be
// empty.
AStarNode& AStar::closeCheapest() {
    std::ranges::pop_heap(m_openList, compareAStarNode);
    AStarNode& node = *m_openList.back();
    m_openList.pop_back();
    m_listed[indexOf(node.m, node.n)] = Listed::Closed;
    return node;
}

// Looks at the 3 by 3 block around the cell. The cell itself is counted too, but examine() passes
// over it because it is closed already.
int AStar::examineNeighbours(AStarNode& current, const AStarNode& goal) {
    int examined = 0;
    for (int row = current.m - 1; row <= current.m + 1; ++row) {
        for (int column = current.n - 1; column <= current.n + 1; ++column) {
            if (!isOnMap(row, column)) continue;
            ++examined;
            examine(m_nodes[indexOf(row, column)], current, goal);
        }
    }
    return examined;
}

void AStar::examine(AStarNode& neighbour, AStarNode& current, const AStarNode& goal) {
    const Listed listed = m_listed[indexOf(neighbour.m, neighbour.n)];
    // The goal is exempt from the blocking test, so a way can end in a building though it cannot
    // lead through one.
    if (listed == Listed::Closed || (&neighbour != &goal && blocks(cellAt(neighbour.m, neighbour.n)))) return;

    const int cost = current.G + clacGToParent(neighbour.m, neighbour.n, current);
    // With a G of 20 here, a diagonal step onto road costs 34: a neighbour already open at 30 is
    // left alone, and one at 40 is lowered to 34.
    if (listed == Listed::Open && cost >= neighbour.G) return;

    neighbour.parent = &current;
    neighbour.G = cost;
    neighbour.H = estimate(neighbour, goal);
    neighbour.F = neighbour.G + neighbour.H;
    // Lowering F in place breaks the heap's order, so it is rebuilt. A new node is pushed only
    // now, because the heap compares it by the values just set.
    if (listed == Listed::Open)
        std::ranges::make_heap(m_openList, compareAStarNode);
    else
        open(neighbour);
}

AStar::Path AStar::find_H_Path(int row, int column, int goalRow, int goalColumn) {
    Path path = findPath(row, column, goalRow, goalColumn);
    rememberLastCell(path);
    return path;
}

AStar::Path AStar::getSub_H_Path(int row, int column, const std::vector<AStarNode>& goals) {
    // Shared by all grids, but separate from the flags of the other two selections.
    static bool everSucceeded = false;
    return choosePath(row, column, goals, everSucceeded);
}

AStar::Path AStar::getSub_H_Path(int row, int column) {
    static bool everSucceeded = false;
    return choosePath(row, column, getObstacle(), everSucceeded);
}

const AStarNode* AStar::getSub_H_Obstacle(int row, int column, const std::vector<AStarNode>& goals) {
    static bool everSucceeded = false;
    if (goals.empty()) return nullptr;
    const AStarNode* goal = chooseGoal(row, column, goals, true, everSucceeded).goal;
    // If no goal was kept, the first one is returned, so null means that the list was empty. The
    // pointer leads into the caller's list.
    return goal ? goal : &goals.front();
}

// Until a selection has succeeded once, its failed searches count too, at the cost of the last successful one.
AStar::Choice AStar::chooseGoal(int row, int column, const std::vector<AStarNode>& goals, bool skipStart,
                                bool& everSucceeded) {
    Choice kept;
    int keptF = 0;
    for (const AStarNode& goal : goals) {
        if (skipStart && goal.m == row && goal.n == column) continue;
        Path path = findPath(row, column, goal.m, goal.n);
        const bool counts = m_succeeded || !everSucceeded;
        everSucceeded |= m_succeeded;
        // A cost of 0 stands for nothing kept yet. With goals at 80, unreachable and 60, the first
        // is kept, the second no longer counts after that success, and 60 replaces 80. On a tie
        // the earlier goal stays.
        if (counts && (keptF == 0 || m_pathF < keptF)) {
            kept = {&goal, std::move(path)};
            keptF = m_pathF;
        }
    }
    return kept;
}

AStar::Path AStar::choosePath(int row, int column, const std::vector<AStarNode>& goals, bool& everSucceeded) {
    Path path = chooseGoal(row, column, goals, false, everSucceeded).path;
    // Has to come before the cut, so that the goal itself is remembered and not the wall in front
    // of it.
    rememberLastCell(path);
    checkPathForWall(path);
    return path;
}

void AStar::rememberLastCell(const Path& path) {
    if (!path.empty()) m_subStarNode = AStarNode{path.back().m, path.back().n};
}

// A radius of 3 gives a grid of 7 by 7 with the given cell at (3, 3). The window owns a copy of
// its cells, so changes to it do not reach this map.
AStar AStar::getVision(int radius, int row, int column) const {
    const int size = 2 * radius + 1;
    std::vector<int> window(size * size);
    copyMap(size, window.data(), row - radius, column - radius);
    AStar vision(std::move(window), size, size);
    vision.copyMapPriority(m_costs);
    return vision;
}

void AStar::copyMap(int size, int* destination, int firstRow, int firstColumn) const {
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) destination[i * size + j] = cellAt(firstRow + i, firstColumn + j);
}

// From window to map coordinates: with a radius of 3 around (10, 20), (0, 0) becomes (7, 17) and
// (3, 3) becomes (10, 20). Applying it twice would shift the cell twice.
void AStar::changeForBigMN(int& m, int& n, int radius, int centreRow, int centreColumn) {
    m += centreRow - radius;
    n += centreColumn - radius;
}

// Shifts the caller's path in place and also returns a copy of it.
AStar::Path AStar::changeForVisionPath(Path& path, int radius, int centreRow, int centreColumn) {
    for (AStarNode& node : path) changeForBigMN(node.m, node.n, radius, centreRow, centreColumn);
    return path;
}

// Goes diagonally as far as possible and straight for the rest: offsets of 3 and 5 give 10 * 2 +
// 14 * 3 = 62.
int AStar::findPoor(int a, int b, int c, int d) {
    const int dx = std::abs(a - c);
    const int dy = std::abs(b - d);
    return kStraightCost * std::abs(dx - dy) + kDiagonalCost * std::min(dx, dy);
}

int AStar::findNearPoint(int row, int column, int& nearRow, int& nearColumn) const {
    std::optional<int> nearest;
    for (const AStarNode& node : m_freshNodes) {
        // The near cell is read as well as written: if it already equals the cell asked about, the
        // search ends, at the very start with a result of 0.
        if (nearRow == row && nearColumn == column) break;
        if (checkPathForRoad(node.m, node.n)) continue;
        const int distance = findPoor(row, column, node.m, node.n);
        // On a tie the cell found first, in row order, is kept.
        if (nearest && distance >= *nearest) continue;
        nearest = distance;
        nearRow = node.m;
        nearColumn = node.n;
    }
    return nearest.value_or(0);
}

void AStar::printStar() const { print({}); }

void AStar::printPath(const Path& path) const {
    if (path.empty())
        std::puts("Error!The path is empty!");
    else
        print(path);
}

void AStar::print(const Path& path) const {
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            const auto isHere = [=](const AStarNode& node) { return node.m == row && node.n == column; };
            // A cell on the path shows as a star whatever the map holds there.
            std::putchar(std::ranges::any_of(path, isHere) ? '*' : markOf(cellAt(row, column)));
        }
        std::putchar('\n');
    }
    std::fputs("\n\n\n\n", stdout);
}
