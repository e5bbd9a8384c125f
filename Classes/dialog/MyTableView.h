#pragma once

#include "widgets/TableView.h"

/// What a MyTableView is built from.
struct TableViewAttribute {
    engine::Size tableViewSize;
    engine::Vec2 tableViewPos;
    engine::Direction scrollViewDirection = engine::Direction::Horizontal;
    engine::Size cellSize;
    /// Added to a cell's width; below zero the cells overlap.
    int cellSpacing = 0;
    int cellSum = 0;
};

/// A scrolling list whose cells each hold a new `engine::create<Content>(index)`.
template <class Content>
class MyTableView : public engine::Layer, private engine::TableView::Source {
public:
    explicit MyTableView(const TableViewAttribute& attribute) : cellSum_(attribute.cellSum) {
        const engine::Size cell{attribute.cellSize.width + attribute.cellSpacing, 2 * attribute.cellSize.height};
        addAt(engine::TableView::create(*this, attribute.tableViewSize, cell, attribute.scrollViewDirection),
              attribute.tableViewPos);
    }

private:
    int cellCount(engine::TableView&) override { return cellSum_; }

    engine::TableCell* cellAt(engine::TableView& table, int index) override {
        table.dequeueCell();  // dropped, with what it showed
        auto* cell = engine::make<engine::TableCell>();
        if (auto* content = cell->addAt(engine::create<Content>(index), {0, 0})) content->setAnchor({0, 0});
        return cell;
    }

    int cellSum_;
};
