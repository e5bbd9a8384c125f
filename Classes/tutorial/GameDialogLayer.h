#pragma once

#include <string>

#include "scene/Layer.h"

/// The adviser's speech bubble in a lower corner of the screen. It takes every touch; a tap closes it and moves the
/// tutorial on.
class GameDialogLayer : public engine::Layer {
public:
    /// On the left for kind 0, else on the right.
    GameDialogLayer(int kind, const std::string& text);

    bool touchBegan(const engine::Touch&) override { return true; }
    void touchEnded(const engine::Touch&) override;
};
