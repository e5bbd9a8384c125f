#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "economy/hud/SideColumn.h"
#include "widgets/Menu.h"

class MainTaskPanel;

class LumoBuildGameMenu;
struct LumoBuildGameMenuLoader : LumoBuildLoaderInterface<LumoBuildGameMenu> {};

/// The HUD of the player's own town: his figures, the badges that count what waits for him, and the buttons that open
/// every other screen. It runs no timer; the panel host tells it when to refresh.
class LumoBuildGameMenu : public LumoBuilderInterface<LumoBuildGameMenu, LumoBuildGameMenuLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameMenu";

    void setUp();
    void onEnter() override;
    void onExit() override;

    void updateInfo();
    void setPropterTime();
    /// Cheap, as the map calls it on every tick.
    void updateDailySignTipsShow();

    bool isFolded() const { return column_.isFolded(); }
    /// Folds or unfolds the side column, unless it is still moving.
    void pressHideBtn();

    MainTaskPanel& taskPanel() const { return *taskPanel_; }
    /// Slides the main task in or out.
    void btnMoveTo();

private:
    Bindings bindings() override {
        return {selector("OnGameMenuClicked", &LumoBuildGameMenu::OnGameMenuClicked), member("GameMenu", menu_)};
    }

    engine::ImageItem* button(int tag) const { return menu_->child<engine::ImageItem>(tag); }
    void hideMenu();
    void initInfo();
    void updataIrol();
    void updataOil();
    void updateColumnBadges();
    void setMenuIsEnable();
    void OnGameMenuClicked(engine::Node* sender);
    void TalkingButtonTipCallback();
    void StopTalkingButtonTipCallback();

    engine::Ref<engine::Menu> menu_;
    SideColumn column_;
    bool isFoldBusy_ = false;
    MainTaskPanel* taskPanel_ = nullptr;
    engine::Node* signBadge_ = nullptr;
};
