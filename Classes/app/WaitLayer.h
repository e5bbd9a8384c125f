#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class SystemLabel;
}

/// A veil with a turning arrow that takes every touch while a request is out. Add it before sending and remove it in
/// the reply's handler; after a minute it gives up and tells the player that the server is busy.
class WaitLayer : public engine::ColorLayer {
public:
    static constexpr char kPleaseWait[] = "请稍后...";

    /// Replaces the one that the running scene may have.
    static void addWaitLayer(const std::string& text = kPleaseWait);
    static void removeWaitLayer();

    bool init();
    bool touchBegan(const engine::Touch&) override { return true; }

private:
    void callback_remove();

    engine::SystemLabel* label_ = nullptr;
};
