/*
 * Holds the scaling and star display shared by the hero screens.
 */
#include "economy/hero/HeroScreens.h"

#include "core/Log.h"
#include "scene/Director.h"

using namespace engine;

void setHeroUIScale(float designHeight) {
    heroes().setHeroUIScaleX(windowSize().width / 960);
    heroes().setHeroUIScaleY(windowSize().height / designHeight);
}

void applyHeroUIScale(Node* node) { node->setScale(heroes().getHeroUIScaleX(), heroes().getHeroUIScaleY()); }

void showQualityStars(Node* holder, int firstTag, int quality) {
    if (quality > kMostQualityStars) logWarning("StarNumber 大于 {}", kMostQualityStars);
    // Quality 2 shows the first two stars and hides the third; 0 hides all, and anything above 3
    // shows three.
    for (int star = 0; star < kMostQualityStars; ++star) holder->child(firstTag + star)->setVisible(star < quality);
}
