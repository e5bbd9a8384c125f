/*
 * Lists the cells of a square map by their weighted step distance from a given cell. The
 * constructor stores the size and costs before it builds the cell list, whose loops run over that
 * size. Each sort writes new distances into the list but orders a copy, so the list itself stays
 * row by row and every sort starts from the same order.
 */
#include "ai/blackboard/CSortMap.h"

#include <algorithm>
#include <cstdlib>

CSortMap::CSortMap(int size, int straightCost, int diagonalCost)
    : m_straightCost(straightCost), m_diagonalCost(diagonalCost), m_size(size) {
    initAStarArray();
}

void CSortMap::initData() { m_straightCost = m_diagonalCost = m_size = 0; }

void CSortMap::initAStarArray() {
    m_cells.clear();
    for (int row = 0; row < m_size; ++row)
        for (int column = 0; column < m_size; ++column) m_cells.push_back({row, column});
}

int CSortMap::findPoor(int a, int b, int c, int d) const {
    const int dx = std::abs(a - c);
    const int dy = std::abs(b - d);
    // Diagonal steps cover the smaller offset and straight steps the rest: with costs 10 and 14,
    // offsets of 3 and 1 give 10 * 2 + 14 * 1 = 34.
    return m_straightCost * std::abs(dx - dy) + m_diagonalCost * std::min(dx, dy);
}

std::vector<CSortNode> CSortMap::scortMaptoArray(int m, int n) {
    for (CSortNode& cell : m_cells) cell.H = findPoor(cell.m, cell.n, m, n);
    std::vector<CSortNode> sorted = m_cells;
    scortMapWithH(sorted);
    return sorted;
}

// Not a library sort: the order that these swaps leave among equal distances decides which target a unit finds first.
void CSortMap::scortMapWithH(std::vector<CSortNode>& cells) {
    for (auto first = cells.begin(); first != cells.end(); ++first)
        for (auto later = first + 1; later != cells.end(); ++later)
            if (later->H < first->H) std::swap(*first, *later);
}
