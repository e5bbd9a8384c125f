/*
 * Draws the scenery and the short effects of the map: two background halves side by side, the
 * theme's weather, rising numbers, a shake and the level star. Numbers sit on the ground node in
 * its own points, while weather and star hang on the layer and so do not pan or zoom with the map.
 * Numbers and star remove themselves at the end of their action sequence, so callers keep no hold
 * on them.
 */
#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "map/TileMapLayer.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sprite/SpriteBackGround.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// By theme.
constexpr const char* kWeather[] = {nullptr, "changjing_guang", "changjing_huo",
                                    nullptr, "changjing_xue",   "changjing_hai"};

/// The platform that only has room for the smallest pictures, whatever its screen.
constexpr int kLowMemoryPlatform = 4;
// The two belong together: a picture 512 wide, drawn at 4 times its size, ends at 2048.
constexpr float kSmallPictureScale = 4, kSmallPictureSeam = 2048;
constexpr int kEffectZ = 1000, kWeatherZ = 10000;
/// Beyond the upper left corner, where the level is shown.
constexpr Vec2 kStarGoal{34, 592};
constexpr float kFloatSeconds = 2, kFloatHeight = 120;

Sprite* backgroundHalf(int theme, const std::string& side) {
    const bool isLowMemory = hub().getDevice_platform() == kLowMemoryPlatform;
    // The low memory platform keeps the ordinary stem even on a 480 by 320 screen, as its small
    // pictures are told apart by their ending.
    const bool useSmall = !isLowMemory && Director::frameSize() == Size{480, 320};
    const char* stem = (useSmall ? GameConstants::MapThemeTextures320 : GameConstants::MapThemeTextures)[theme];
    Sprite* half = Sprite::create(stem + side + (isLowMemory ? "480320.jpg" : ".jpg"));
    half->setAnchor({0, 0});
    return half;
}

}  // namespace

void TileMapLayer::changeBackground(int theme, bool refreshPlates) {
    backgroundNode_->removeAllChildren();
    // The old halves must be off the node by now, or their textures would still be in use.
    // Dropping them before the new ones load spares holding both sets at once.
    Texture::dropUnused();
    Sprite* left = backgroundNode_->addChild(backgroundHalf(theme, "_left"));
    Sprite* right = backgroundNode_->addAt(backgroundHalf(theme, "_right"), {left->width(), 0});
    if (hub().getDevice_platform() == kLowMemoryPlatform || hub().getDevice_platform() == kSmallScreenPlatform) {
        left->setScale(kSmallPictureScale);
        right->setScale(kSmallPictureScale);
        // Replaces the position given above, which came from the left half's width before it was
        // scaled.
        right->setX(kSmallPictureSeam);
    }

    if (refreshPlates) {
        for (TileMapSprite* building : hub().allSpriteVector)
            if (SpriteBackGround* plate = building->getSpriteBackGround()) plate->update();
    }
    // The old weather goes even if the new theme has none, as when theme 2 gives way to theme 3.
    removeChild(std::exchange(weatherEffect_, nullptr));
    if (kWeather[theme]) weatherEffect_ = addLoopingEffect(this, kWeather[theme], windowSize().center(), kWeatherZ);
}

void TileMapLayer::addNumEffect(int number, const std::string& font, Vec2 point, float delay) {
    if (number == 0) return;
    Node* label =
        groundNode_->addAt(BitmapLabel::create(std::to_string(number), "fonts/" + font + ".fnt"), point, kEffectZ);
    // A delayed number stays hidden until its turn: with a delay of 0.5 it appears after half a
    // second and is gone after 2.5.
    label->setVisible(delay <= 0);
    Action* rise = act::together({act::moveBy(kFloatSeconds, {0, kFloatHeight}), act::fadeOut(kFloatSeconds)});
    label->runAction(
        act::sequence({act::delay(delay), act::call(&callback_addNumEffect), rise, act::call(&callback_removeEffect)}));
}

void TileMapLayer::shakeScreen(float duration, float amplitude) {
    // The shake returns to where it starts, so the start is first brought within the map's edges.
    mapNode_->setPosition(limitBound(mapNode_->position()));
    mapNode_->runAction(act::thereAndBack(act::moveBy(duration, {0, -amplitude})));
}

void TileMapLayer::addLvUpEffect() {
    Node* star = addAt(Sprite::create("Common/levelup_star.png"), windowSize().center(), kEffectZ);
    star->setScale(0.5f);
    // The star arrives after 0.5 seconds but shrinks and fades for 0.8; the sequence waits for the
    // longest.
    Action* leave = act::together({act::moveTo(0.5f, kStarGoal), act::scaleTo(0.8f, 0.2f), act::fadeOut(0.8f)});
    star->runAction(act::sequence(
        {act::backInOut(act::scaleTo(0.3f, 1)), act::delay(0.7f), leave, act::call(&callback_removeEffect)}));
}

void TileMapLayer::updateItemEffect() {
    for (TileMapSprite* item : hub().itemVector) item->updateItemState();
}
