#pragma once

#include <string>

#include "scene/Layer.h"

class TileMapSprite;
struct Price;

/// The popup about the selected building, `tileMapSprite`. In info mode it describes the building as it stands; in
/// upgrade mode it shows what the next level brings and costs, and has the button that starts the upgrade.
/// It shows the moment at which it opened, and swallows every touch that its buttons and its list leave.
class DelegatLayer : public engine::Layer {
public:
    /// A building must be selected and, for upgrade mode, be below its highest level.
    explicit DelegatLayer(bool isInfo);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch&) override { setPressed(false); }

private:
    // --- The frame (DelegatLayer.cpp) ---

    void buildFrame();
    void showTitle(const std::string& title);
    void showUpgradeTime();
    void addUpgradeButton();
    void refuseUpgrade(int neededBaseLevel);
    Price upgradePrice() const;
    void setPressed(bool pressed);
    void callBackTouched();

    // --- The title and the stat bars (DelegatLayerStats.cpp) ---

    void initUpLayer(const std::string& name, int level);

    // --- The lower half (DelegatLayerDetails.cpp) ---

    void initDownLayer(const std::string& name);
    void showAttackRows();
    void showUnlockedUnit();
    void showDescription(float top);
    void drawScrollLayer();

    const bool isInfo_;
    const engine::Ref<TileMapSprite> building_;
    const int signIndex_;
    engine::Node* panel_ = nullptr;
    /// Null in info mode, and while the main base is too low.
    engine::Node* upgradeButton_ = nullptr;
    bool buttonPressed_ = false;
};
