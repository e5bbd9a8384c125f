/*
 * Lays a step's text over a bubble picture in one of two corners; the end of a touch removes the
 * layer and has the tutorial run its next step.
 */
#include "tutorial/GameDialogLayer.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kPriority = kMenuPriority - 1;

SystemLabel* makeSpeech(const std::string& text, Size bubble) {
    const float fontSize = getlableSize(22);
    if (!isSmallScreen()) return create_auto(text, fontSize, {bubble.width * 0.48f, bubble.height * 0.328f});
    return create_auto(text, fontSize * 0.8f,
                       {bubble.width * hub().getAndroidscaleX(), bubble.height * hub().getAndroidscaleY()});
}

}  // namespace

GameDialogLayer::GameDialogLayer(int kind, const std::string& text) {
    const bool onLeft = kind == 0;
    Sprite* bubble = addChild(Sprite::create(onLeft ? "jc_0.png" : "jc_00.png"));
    const Vec2 middle = bubble->size().center();
    // Measured from the right edge: on a screen 960 wide, a bubble of 400 has its centre at 960 -
    // 200 = 760.
    bubble->setPosition(onLeft ? middle : Vec2(width() - middle.x, middle.y));
    if (onLeft && tutorial().isSoftRunning) {
        // Starts out of sight beyond the left edge and slides in. The tutorial proper shows it in
        // place.
        bubble->setX(-bubble->width());
        bubble->runAction(act::moveTo(0.3f, middle));
    }

    SystemLabel* speech =
        place(bubble, makeSpeech(text, bubble->size()), onLeft ? 0.45f : 0.49f, onLeft ? 0.65f : 0.69f);
    // Anchored at its top left corner, so that longer text grows downward from the same spot.
    speech->setAnchor({0, 1});
    speech->setColor(kBlack);
    listenForTouches(kPriority, Swallow::Yes);
}

void GameDialogLayer::touchEnded(const Touch&) {
    // Not by tag, which the troop level panel shares.
    removeFromParent();
    tutorial().nextScript();
}
