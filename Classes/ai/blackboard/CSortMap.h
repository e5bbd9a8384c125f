#pragma once

#include <vector>

/// A cell of a `CSortMap`: row m, column n and its distance H in the latest sort.
struct CSortNode {
    int m = 0;
    int n = 0;
    int H = 0;
};

/// Lists the cells of a small square map by their distance from one cell, so that buckets are searched nearest first.
class CSortMap {
public:
    CSortMap() = default;
    CSortMap(int size, int straightCost, int diagonalCost);
    virtual ~CSortMap() = default;

    void initData();
    void initAStarArray();

    /// The distance from (a, b) to (c, d).
    int findPoor(int a, int b, int c, int d) const;
    /// Every cell, nearest to (m, n) first. The centre may lie off the map.
    std::vector<CSortNode> scortMaptoArray(int m, int n);
    static void scortMapWithH(std::vector<CSortNode>& cells);

private:
    int m_straightCost = 0;
    int m_diagonalCost = 0;
    int m_size = 0;
    std::vector<CSortNode> m_cells;
};
