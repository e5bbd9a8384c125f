#pragma once

#include "scene/Layer.h"

/// The splash: the studio's picture, then the channel's logo if it has one, then the load scene.
class GameSceneTemp : public engine::Scene {
public:
    static engine::Scene* scene();

    bool init();
    void call_replace();
};
