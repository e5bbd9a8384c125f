#pragma once

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// One entry of the battle's hero bar: an attacking hero, grey once he has been dropped, or an empty slot.
class HerosSeletedNode : public engine::Node {
public:
    bool init();
    /// `entry` is a position among the attacking heroes; one beyond them is an empty slot.
    void UpDateShow(int entry);

private:
    engine::Sprite* picture_ = nullptr;
    engine::Label* level_ = nullptr;
};
