/*
 * Turns finger moves into a list position and a release into a short glide. drag() leaves the
 * fling and the dragging flag for release().
 */
#include "economy/social/DragScroller.h"

#include <algorithm>
#include <utility>

#include "Engine.h"

using namespace engine;

namespace {
constexpr float kOvershoot = 0.1f;  // of the window's height
constexpr float kGlideSeconds = 0.4f;
}  // namespace

bool DragScroller::drag(Node* list, const Touch& touch) {
    // Set before the test, so a last move outside the window still decides the glide.
    fling_ = flingFactor_ * touch.delta().y;
    if (!list || !area.contains(touch.location)) return false;

    dragging_ = true;
    list->stopAllActions();
    const float slack = kOvershoot * windowSize().height;
    // In a window 1000 high with a limit of 300, y may run from -100 to 400.
    list->setY(std::clamp(list->position().y + touch.delta().y, -slack, limit + slack));
    return true;
}

void DragScroller::release(Node* list, Callback<void(Node*)> onRest) {
    if (!std::exchange(dragging_, false)) return;
    const Vec2 rest(list->position().x, std::clamp(list->position().y + fling_, 0.0f, limit));
    list->runAction(act::sequence({act::sineOut(act::moveTo(kGlideSeconds, rest)), act::call(std::move(onRest))}));
}
