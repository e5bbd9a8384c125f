#pragma once

#include "widgets/ScrollView.h"

namespace engine {

/// One cell of a TableView, placed by its lower left corner. What it holds may be larger than the cell.
class TableCell : public Node {
public:
    int index() const { return index_; }

private:
    friend class TableView;
    int index_ = -1;
};

/// A row (left to right) or a column (top down) of cells of one size, which are asked for as they come into view.
class TableView : public ScrollView {
public:
    /// Implemented by a node above the table, which therefore outlives it.
    class Source {
    public:
        virtual ~Source() = default;
        virtual int cellCount(TableView& table) = 0;
        /// A new cell, or one from dequeueCell().
        virtual TableCell* cellAt(TableView& table, int index) = 0;
        virtual void cellTapped(TableView&, TableCell&) {}
    };

    /// Asks the source for its first cells at once.
    static TableView* create(Source& source, Size viewSize, Size cellSize, Direction direction);
    TableView(Source& source, Size viewSize, Size cellSize, Direction direction);

    /// Asks for the count and the cells again, and keeps the distance from the start as far as the new count allows.
    void reload();
    /// A cell that has left the view, with whatever it held, or null.
    TableCell* dequeueCell();
    /// Null when it is out of view.
    TableCell* visibleCell(int index) const;
    /// Call it once the source no longer counts the entry.
    void removeCell(int index);

protected:
    void onScroll() override;
    void onTap(Vec2 point) override;

private:
    Vec2 cellPosition(int index) const;
    int indexAt(Vec2 point) const;
    void retire(TableCell* cell);

    Source& source_;
    Size cellSize_;
    int count_ = 0;
    std::vector<Ref<TableCell>> visible_, spare_;
};

}  // namespace engine
