#pragma once

#include "widgets/TableView.h"

/// The altar's strip of hero cards. It scrolls only when it has more cards than fit the window.
class HeroListTableView : public engine::Layer, private engine::TableView::Source {
public:
    static constexpr int kCardsThatFit = 3;

    bool init();

    engine::TableView* getTableView() const { return table_; }
    /// Switches scrolling and the buttons of all cards. The layer's own switch, which this hides, stays off.
    void setTouchEnabled(bool enabled);

private:
    int cellCount(engine::TableView& table) override;
    engine::TableCell* cellAt(engine::TableView& table, int index) override;
    void RefreshTableViewTouch();

    engine::TableView* table_ = nullptr;
};
