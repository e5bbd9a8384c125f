#pragma once

#include <vector>

#include "widgets/Menu.h"

/// A menu of tabs, one of which is chosen and keeps its pressed look.
class LmRadioMenu : public engine::Menu {
public:
    /// At the window's centre until it is moved, with no tab chosen.
    static LmRadioMenu* create(const std::vector<engine::MenuItem*>& items = {});

    /// Only records the choice; the caller gives the tab its pressed look.
    void setSelectedItem_(engine::MenuItem* item) { selectedItem_ = item; }
    /// Chooses a tab as a tap would, action included.
    void setUnselected(engine::MenuItem* item);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override;

private:
    void highlight(engine::MenuItem* item);
    void chooseHighlighted();
    void dropTap();

    engine::Weak<engine::MenuItem> highlighted_;
};
