#pragma once

#include "ZornAbstractLayer.h"

/// The root of the scene that is up while the player logs in and whenever a base is fetched.
class LoadScene : public zorn::ZornAbstractLayer {
public:
    static engine::Scene* scene();

    bool init();
    void LoadGame();
};
