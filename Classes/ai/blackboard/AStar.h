#pragma once

#include <optional>
#include <vector>

/// A cell as a search sees it: row m, column n, the cost so far G, the estimate H and their sum F.
struct AStarNode {
    int m = 0;
    int n = 0;
    AStarNode* parent = nullptr;  ///< Points into the finder's own table, which its next search overwrites.
    int G = 0;
    int H = 0;
    int F = 0;
};

/// What it costs to step into a cell that holds `value`.
struct CostPriority {
    int value = 0;
    int straight = 0;
    int diagonal = 0;
};

/// The order of the open list's heap: the smallest F comes out first.
inline bool compareAStarNode(const AStarNode* a, const AStarNode* b) { return b->F < a->F; }

/// An A* path finder over a row-major map of cell values, with eight neighbours to a cell.
/// Buildings, obstacles and closed cells block unless they are the goal; a value without a cost row is free to enter.
class AStar {
public:
    enum Cell { kObstacle = -1, kRoad = 0, kBuilding = 1, kWall = 2, kClosed = 9 };
    using Path = std::vector<AStarNode>;

    /// A finder over someone else's map, which must outlive it.
    AStar(int* map, int width, int height);
    /// A finder with a map of its own.
    AStar(std::vector<int> map, int width, int height);
    AStar(const AStar&) = delete;
    AStar(AStar&&) = default;
    virtual ~AStar() = default;

    void setMap(int* map, int width, int height);
    /// Forgets the map, and frees it if it is the finder's own. Every cell is then off the map.
    void deleteMap();
    void initAStarArray();
    void resetAStarArray();

    /// Appends a cost row; the first row for a value decides.
    void setMapPriority(int value, int straight, int diagonal);
    void copyMapPriority(const std::vector<CostPriority>& rows);
    int clacGToParent(int row, int column, const AStarNode& parent) const;

    void changeMapDataIndex(int row, int column, int value);
    bool checkPathForWall(int row, int column) const { return cellAt(row, column) == kWall; }
    bool checkPathForRoad(int row, int column) const { return cellAt(row, column) == kRoad; }
    /// Cuts the path after its first wall cell.
    void checkPathForWall(Path& path) const;
    /// The building cells, row by row.
    std::vector<AStarNode> getObstacle() const;

    /// From the start to the goal, both included; empty when the goal cannot be reached.
    Path findPath(int row, int column, int goalRow, int goalColumn);
    bool getIsSucceed() const { return m_succeeded; }
    /// The cost of the last search that reached its goal.
    int getpath_F() const { return m_pathF; }
    /// The last cell of the path that the latest selection chose, or null.
    const AStarNode* getSubStarNode() const { return m_subStarNode ? &*m_subStarNode : nullptr; }

    /// `findPath`, remembering the last cell.
    Path find_H_Path(int row, int column, int goalRow, int goalColumn);
    /// The cheapest path to any of the goals, cut after its first wall; empty when there is none.
    Path getSub_H_Path(int row, int column, const std::vector<AStarNode>& goals);
    /// The same, with every building cell as a goal.
    Path getSub_H_Path(int row, int column);
    /// The goal that is cheapest to reach, else the first of the list; null for an empty list.
    const AStarNode* getSub_H_Obstacle(int row, int column, const std::vector<AStarNode>& goals);

    /// A finder over a copy of the square window around a cell, with this finder's costs.
    AStar getVision(int radius, int row, int column) const;
    /// Copies a size by size window; cells off the map become obstacles.
    void copyMap(int size, int* destination, int firstRow, int firstColumn) const;
    /// Turns a cell of a vision window back into a cell of the map.
    static void changeForBigMN(int& m, int& n, int radius, int centreRow, int centreColumn);
    static Path changeForVisionPath(Path& path, int radius, int centreRow, int centreColumn);

    /// The distance from (a, b) to (c, d) over open road.
    static int findPoor(int a, int b, int c, int d);
    /// Writes the nearest cell that is not road and returns its distance, or 0 when there is none.
    int findNearPoint(int row, int column, int& nearRow, int& nearColumn) const;

    void printStar() const;
    void printPath(const Path& path) const;

private:
    enum class Listed : char { No, Open, Closed };
    struct Choice {
        const AStarNode* goal = nullptr;
        Path path;
    };

    bool isOnMap(int row, int column) const { return row >= 0 && row < m_height && column >= 0 && column < m_width; }
    int indexOf(int row, int column) const { return row * m_width + column; }
    int cellAt(int row, int column) const { return isOnMap(row, column) ? m_map[indexOf(row, column)] : kObstacle; }

    void open(AStarNode& node);
    AStarNode& closeCheapest();
    int examineNeighbours(AStarNode& current, const AStarNode& goal);
    void examine(AStarNode& neighbour, AStarNode& current, const AStarNode& goal);
    Choice chooseGoal(int row, int column, const std::vector<AStarNode>& goals, bool skipStart, bool& everSucceeded);
    Path choosePath(int row, int column, const std::vector<AStarNode>& goals, bool& everSucceeded);
    void rememberLastCell(const Path& path);
    void print(const Path& path) const;

    std::vector<int> m_ownMap;
    int* m_map = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pathF = 0;
    bool m_succeeded = false;
    std::optional<AStarNode> m_subStarNode;
    std::vector<CostPriority> m_costs;
    std::vector<AStarNode*> m_openList;
    std::vector<Listed> m_listed;  ///< By cell: which list holds its node.
    std::vector<AStarNode> m_nodes;
    std::vector<AStarNode> m_freshNodes;
};
