/*
 * Shows a ground picture chosen by theme and footprint side, and hides it unless the state is
 * Normal. update() rebuilds the picture and then applies the stored state, since a new sprite
 * knows nothing of it.
 */
#include "sprite/SpriteBackGround.h"

#include <fmt/core.h>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {
constexpr int kPictureTag = 0;
}

SpriteBackGround::SpriteBackGround(int side) : side_(side) {
    setPosition({-tiles::kHalfWidth, -tiles::kHalfHeight * side});
    update();
}

Node* SpriteBackGround::createLayer(const char*) {
    auto* layer = make<Layer>();
    layer->setTag(kPictureTag);
    return layer;
}

void SpriteBackGround::update() {
    if (side_ < 2) return;
    // Clears the old picture first, so that a change of theme doesn't stack a second one.
    removeAllChildren();
    const char* theme = GameConstants::LandThemeTextures[hub().getNowUseBackground()];
    addChild(Sprite::create(fmt::format("{}_{}.png", theme, side_)), 0, kPictureTag);
    show(state_);
}

void SpriteBackGround::show(PlateState state) {
    state_ = state;
    // A one-tile plate has no child to find, and just the state is kept.
    if (Node* picture = child(kPictureTag)) picture->setVisible(state == PlateState::Normal);
}
