#pragma once

// What the hero screens have in common.

#include "economy/hero/HeroDateManager.h"
#include "scene/Node.h"

inline constexpr int kMostQualityStars = 3;

inline HeroDateManager& heroes() { return *HeroDateManager::GetInstance(); }

/// Sets the shared scale factors for a screen that was drawn 960 wide and `designHeight` high.
void setHeroUIScale(float designHeight = 640);
/// Gives the node the shared scale factors.
void applyHeroUIScale(engine::Node* node);

/// Shows as many of the stars as the quality says. They are children of `holder`, tagged from `firstTag` upwards.
void showQualityStars(engine::Node* holder, int firstTag, int quality);
