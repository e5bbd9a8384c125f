#pragma once

#include "widgets/TableView.h"

namespace engine {
class MenuItem;
}

/// The hero picker of the battle HUD: a switch that swaps the troop cards for a bar of the attacking heroes, on which a
/// touch chooses who is dropped next. The troop strip must have been built before it.
class HerosSeletedTableView : public engine::Layer, private engine::TableView::Source {
public:
    bool init();

    engine::TableView* getTableView() const { return table_; }

private:
    int cellCount(engine::TableView& table) override;
    engine::TableCell* cellAt(engine::TableView& table, int index) override;
    void cellTapped(engine::TableView& table, engine::TableCell& cell) override;

    void addBar();
    void addSwitch();
    void RefreshSelectBox(engine::TableCell* cell);
    /// After a drop on the map.
    void UpdateShow();

    void FightSwitchCallback();
    void FightSwitchAnimationDoneCallback();
    void ShowHerosSeletedTableView();
    void HideHerosSeletedTableView();
    void ShowFightLayer();
    void HideFightLayer();
    void slide(engine::Node* strip, engine::Action* fade, engine::Vec2 goal);
    engine::Vec2 hiddenBarPosition() const;

    engine::Node* bar_ = nullptr;
    engine::TableView* table_ = nullptr;
    engine::MenuItem* switch_ = nullptr;
    /// Moves from cell to cell, and is in none while the selected entry is out of view.
    engine::Ref<engine::Node> selectionFrame_;
    engine::Vec2 troopStripPosition_;
    int selected_ = 0;
};
