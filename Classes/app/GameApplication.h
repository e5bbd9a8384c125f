#pragma once

#include "scene/Director.h"

/// The game as the engine sees it: what is set up before the first scene, and what an absence does to it.
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;

    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
};
