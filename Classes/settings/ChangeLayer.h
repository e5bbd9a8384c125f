#pragma once

#include <array>
#include <string>

#include "scene/Layer.h"

namespace engine {
class Sprite;
}

/// The settings screen's second tab: a carousel of three landscapes for the town. It always opens on the first.
class ChangeLayer : public engine::Layer {
public:
    ChangeLayer();

    static std::string getPath(int theme);

private:
    static constexpr int kThemes = 3;

    void addButtons();
    void callbackClosed(engine::Node* sender);
    void runReplaceLeft();
    void runReplaceRight() { turnTo((theme_ + 1) % kThemes); }
    void turnTo(int theme);
    void updateVector();
    int slotOf(int preview) const { return (preview + kThemes - theme_) % kThemes; }

    engine::Sprite* panel_;
    engine::Sprite* name_;
    std::array<engine::Sprite*, kThemes> previews_;
    int theme_ = 0;  // in the middle
    bool busy_ = false;
};
