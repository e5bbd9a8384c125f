#pragma once

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class AttackHeroData;

/// One entry of the battle's hero bar: an attacking hero, grey once he has been dropped, or an empty slot.
class HerosSeletedNode : public engine::Node {
public:
    bool init();
    /// `entry` is a position among the attacking heroes; one beyond them is an empty slot.
    void UpDateShow(int entry);

private:
    void RefreshHeroImage(const AttackHeroData& attacker);
    /// `index` is the hero's place in the list of the player's heroes.
    void RefreshHeroQualityStar(int index);
    void RefreshHeroLevel(int index);
    /// Hides the stars, for an empty slot.
    void HideHeroLevel();

    engine::Sprite* picture_ = nullptr;
    engine::Label* level_ = nullptr;
};
