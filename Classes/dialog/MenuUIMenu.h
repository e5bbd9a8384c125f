#pragma once

#include <vector>

#include "widgets/Menu.h"

/// A menu that is asked before every dialog, but only about touches inside the area given to `limitTouchesTo`. Until it
/// has been given one it takes none.
class MenuUIMenu : public engine::Menu {
public:
    static MenuUIMenu* create(const std::vector<engine::MenuItem*>& items = {}) {
        auto* menu = engine::make<MenuUIMenu>();
        for (engine::MenuItem* item : items) menu->addChild(item);
        return menu;
    }

    MenuUIMenu() {
        setTouchPriority(kPriority);
        limitTouchesTo({0, 0, -1, -1});
    }

private:
    static constexpr int kPriority = -200;
};
