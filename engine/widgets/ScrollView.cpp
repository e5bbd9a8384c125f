/*
 * Moves a container inside a clipped view. A touch drags it along one axis, and once the touch
 * ends coast() carries on its last speed and draws it back inside its ends. Both change the
 * position through setOffset(), which tells subclasses by onScroll(). A new touch unschedules
 * coasting, so finger and motion do not compete.
 */
#include "widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDragThreshold = 8;      // points before a touch counts as a drag
constexpr float kEdgeResistance = 0.4f;  // how much of the finger's movement the content follows past its end
constexpr float kFriction = 4, kSpring = 14;
constexpr float kMovesPerSecond = 60;

}  // namespace

ScrollView::ScrollView(Size viewSize, Direction direction) : direction_(direction) {
    setSize(viewSize);
    container_ = addChild(make<Node>());
    listenForTouches(0, Swallow::No);
}

void ScrollView::setOffset(Vec2 offset) {
    container_->setPosition(offset);
    onScroll();
}

Vec2 ScrollView::startOffset() const {
    return {0, direction_ == Direction::Vertical ? height() - container_->height() : 0};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    const Vec2 start = startOffset();
    // With a view of 100 and content of 300, y runs from -200 to 0. Content of 60 starts at 40 and
    // stays there, because both limits become 40.
    if (direction_ == Direction::Vertical) return {offset.x, std::clamp(offset.y, start.y, std::max(start.y, 0.f))};
    return {std::clamp(offset.x, std::min(width() - container_->width(), 0.f), 0.f), offset.y};
}

const Rect* ScrollView::clip() const { return &(windowClip_ = windowBox()); }

bool ScrollView::touchBegan(const Touch& touch) {
    if (held_ || !isShown() || !containsWindowPoint(touch.location)) return false;
    unschedule(&ScrollView::coast);
    held_ = true;
    dragged_ = false;
    velocity_ = {};
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!dragged_ && distance(touch.location, touch.start) < kDragThreshold) return;
    dragged_ = true;
    const Vec2 moved = toNodeSpace(touch.location) - toNodeSpace(touch.previous);
    const Vec2 step = direction_ == Direction::Vertical ? Vec2(0, moved.y) : Vec2(moved.x, 0);
    // Averages the old speed with that of this move, which evens out jerky touches: from rest, two
    // moves of 4 points give 120, then 180 points a second.
    velocity_ = (velocity_ + step * kMovesPerSecond) / 2;
    setOffset(offset() + step * (clamped(offset()) == offset() ? 1 : kEdgeResistance));
}

void ScrollView::touchEnded(const Touch& touch) {
    // A finger that rests before it lifts must not fling the content.
    if (touch.delta() == Vec2()) velocity_ = {};
    touchCancelled(touch);
    if (!dragged_) onTap(container_->toNodeSpace(touch.location));
}

void ScrollView::touchCancelled(const Touch&) {
    held_ = false;
    schedule(&ScrollView::coast);
}

void ScrollView::coast(float seconds) {
    const Vec2 moved = offset() + velocity_ * seconds;
    const Vec2 overshoot = moved - clamped(moved);
    velocity_ = velocity_ * std::exp(-seconds * (overshoot == Vec2() ? kFriction : 2 * kSpring));
    if (velocity_.length() > 10 || overshoot.length() > 0.5f) {
        // An overshoot of 10 shrinks to about 7.9 within a sixtieth of a second.
        return setOffset(clamped(moved) + overshoot * std::exp(-seconds * kSpring));
    }
    unschedule(&ScrollView::coast);
    setOffset(clamped(moved));
}

}  // namespace engine
