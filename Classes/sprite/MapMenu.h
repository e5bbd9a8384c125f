#pragma once

#include "widgets/Menu.h"

/// Buttons that float over a map object. Unlike a plain menu's, they take no touches through a panel that covers them.
class MapMenu : public engine::Menu {
public:
    explicit MapMenu(const std::vector<engine::MenuItem*>& items);

    bool touchBegan(const engine::Touch& touch) override;
};
