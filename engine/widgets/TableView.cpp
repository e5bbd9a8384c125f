/*
 * Shows a long row or column with cells for just the part in view. A change of offset reaches
 * onScroll(), which works out the indexes in view, retires the cells outside them and asks the
 * source for those missing. Retired cells wait in spare_ for dequeueCell(). Positions and index
 * lookups rest on count_ and the container's size, so reload() sets the two together.
 */
#include "widgets/TableView.h"

#include <algorithm>
#include <cmath>

namespace engine {

TableView* TableView::create(Source& source, Size viewSize, Size cellSize, Direction direction) {
    auto* table = make<TableView>(source, viewSize, cellSize, direction);
    table->reload();
    return table;
}

TableView::TableView(Source& source, Size viewSize, Size cellSize, Direction direction)
    : ScrollView(viewSize, direction), source_(source), cellSize_(cellSize) {
    container()->setPosition(startOffset());
}

void TableView::reload() {
    while (!visible_.empty()) retire(visible_.back());
    // Measured before the resize, because a vertical start moves with the height. With cells of 50
    // in a view of 200, going from 10 cells to 12 moves the start from -300 to -400, so an offset
    // of -200 becomes -300.
    const Vec2 scrolled = offset() - startOffset();
    count_ = std::max(source_.cellCount(*this), 0);
    container()->setSize(direction() == Direction::Vertical ? Size(cellSize_.width, cellSize_.height * count_)
                                                            : Size(cellSize_.width * count_, cellSize_.height));
    setOffset(clamped(startOffset() + scrolled));
}

TableCell* TableView::dequeueCell() {
    if (spare_.empty()) return nullptr;
    TableCell* cell = spare_.back();
    spare_.pop_back();
    return cell;
}

TableCell* TableView::visibleCell(int index) const {
    const auto found = std::ranges::find(visible_, index, [](const TableCell* cell) { return cell->index_; });
    return found == visible_.end() ? nullptr : found->get();
}

void TableView::removeCell(int) { reload(); }

void TableView::onScroll() {
    constexpr float kInset = 0.01f;  // a cell that only touches the edge is not in view
    const int first = std::max(indexAt(Vec2(kInset, height() - kInset) - offset()), 0);
    const int last = std::min(indexAt(Vec2(width() - kInset, kInset) - offset()), count_ - 1);

    // Retiring comes before asking, so that the source can reuse cells that have just left. The
    // loop runs over a copy because retire() erases from visible_.
    for (TableCell* cell : std::vector(visible_)) {
        if (cell->index_ < first || cell->index_ > last) retire(cell);
    }
    for (int index = first; index <= last; ++index) {
        TableCell* cell = visibleCell(index) ? nullptr : source_.cellAt(*this, index);
        if (!cell) continue;
        cell->index_ = index;
        cell->setSize(cellSize_);
        visible_.emplace_back(container()->addAt(cell, cellPosition(index)));
    }
}

void TableView::onTap(Vec2 point) {
    if (TableCell* cell = visibleCell(indexAt(point))) source_.cellTapped(*this, *cell);
}

Vec2 TableView::cellPosition(int index) const {
    if (direction() == Direction::Horizontal) return {cellSize_.width * index, 0};
    return {0, cellSize_.height * (count_ - 1 - index)};
}

int TableView::indexAt(Vec2 point) const {
    const float cells = direction() == Direction::Horizontal ? point.x / cellSize_.width
                                                             : (container()->height() - point.y) / cellSize_.height;
    // A point before the start gives -1, since a bare cast would turn -0.3 into 0 and hit the
    // first cell. One past the end gives count_, which no cell has.
    return cells >= 0 ? static_cast<int>(std::min<float>(cells, count_)) : -1;
}

void TableView::retire(TableCell* cell) {
    constexpr size_t kMostSpares = 16;  // a source need not reuse cells at all
    if (spare_.size() < kMostSpares) spare_.emplace_back(cell);
    std::erase(visible_, cell);
    cell->index_ = -1;
    cell->removeFromParent();
}

}  // namespace engine
