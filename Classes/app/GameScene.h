#pragma once

#include "ZornAbstractLayer.h"

/// The root of the scene in which the game is played: the map, and above it the panel host with the place's HUD. In a
/// town the selection listener lies between them.
class GameScene : public zorn::ZornAbstractLayer {
public:
    enum Tag { kMapTag = 10, kPanelHostTag = 11, kSelectionListenerTag = 12 };

    static engine::Scene* scene();

    bool init();
};
