#pragma once

#include "scene/Layer.h"

class BuildHandleLayer;
class TileMapSprite;

/// The invisible layer between the town map and the panels. It opens, moves and closes the action menu as the
/// selection changes, and keeps the HUD's figures current.
class UiListenLayer : public engine::Layer {
public:
    static UiListenLayer* create() { return engine::create<UiListenLayer>(); }
    bool init();

    /// The action menu calls this when its buttons have gone, so that the same building opens it anew.
    void forgetShownBuilding() { shownFor_ = nullptr; }

private:
    void getBuildMsg(engine::Object* payload);
    void updateUseInfo();
    void openRing(TileMapSprite* building);
    void closeRing();

    BuildHandleLayer* actionRing_ = nullptr;
    engine::Weak<TileMapSprite> shownFor_;
};
