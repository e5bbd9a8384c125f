#pragma once

#include <vector>

#include "sprite/SpriteAiControler.h"

/// The life of a base between battles: troops stroll in their camps, workers pace, turrets look around.
class SpriteAI {
public:
    static SpriteAI* shareAI() { return &engine::immortal<SpriteAI>(); }

    void addSpriteWithCommand(TileMapSprite* sprite, SpriteAiCommand command);
    void run();
    void stopAllAi();
    void removeElment(SpriteAiControler* controler);
    /// Drops every controller, whether its object is still there or not.
    void cleanAI() { controlers_.clear(); }

    // These have no effect.
    void clear() {}
    void addSpriteRunNewAi(TileMapSprite*) {}

private:
    std::vector<engine::Ref<SpriteAiControler>> controlers_;
};
