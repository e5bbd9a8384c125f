#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "economy/hud/SideColumn.h"
#include "widgets/Menu.h"

class LumoBuildGameTutorials;
struct LumoBuildGameTutorialsLoader : LumoBuildLoaderInterface<LumoBuildGameTutorials> {};

/// The town's HUD during the tutorial. Only the shop, attack and fold buttons work, and of those only the one that the
/// script points at; a press moves the script on.
class LumoBuildGameTutorials : public LumoBuilderInterface<LumoBuildGameTutorials, LumoBuildGameTutorialsLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameTutorials";

    void setUp();
    void updateInfo();
    bool isFolded() const { return column_.isFolded(); }
    void pressHideBtn();

private:
    Bindings bindings() override {
        return {selector("OnGameMenuClicked", &LumoBuildGameTutorials::OnGameMenuClicked), member("GameMenu", menu_)};
    }

    void hideMenu();
    void OnGameMenuClicked(engine::Node* sender);

    engine::Ref<engine::Menu> menu_;
    SideColumn column_;
};
