#pragma once

#include "scene/Layer.h"

namespace zorn {

/// Swallows every touch for as long as it is on screen.
class ZornNoTouchLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -1000;

    bool init() {
        listenForTouches(kTouchPriority, engine::Swallow::Yes);
        return true;
    }
    bool touchBegan(const engine::Touch&) override { return true; }
};

}  // namespace zorn
