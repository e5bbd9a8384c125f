// The view is the map node's position, scale and anchor.
#include <algorithm>

#include "actions/Actions.h"
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "scene/Director.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr float kFirstScale = 1.2f, kLargestScale = 2, kZoomStep = 0.1f;
/// The spread of two fingers, in points, that zooms by one step.
constexpr float kPinchPerStep = 50;
/// A fling carries the finger's last movement this many times further, over this many seconds, both at scale 1.
constexpr float kFlingReach = 6, kFlingSeconds = 0.4f;

/// A small screen shows everything at half the size.
float forScreen(float scale) { return hub().getDevice_platform() == kSmallScreenPlatform ? scale / 2 : scale; }

/// How far a span must shift to cover 0 to `window`; its start wins when it is too short.
float shiftToCover(float start, float length, float window) {
    return start > 0 ? -start : std::max(0.0f, window - (start + length));
}

}  // namespace

void TileMapLayer::resetCamera() {
    mapNode_->setAnchor({0.5f, 0.5f});
    mapNode_->setPosition(windowSize().center());
    mapNode_->setScale(forScreen(kFirstScale));
}

float TileMapLayer::smallestScale() { return windowSize().width / kMapSize.width; }

Vec2 TileMapLayer::getScreenCenterXY() const { return groundPoint(windowSize().center()); }

Vec2 TileMapLayer::limitBound(Vec2 position) const {
    const Size shown = kMapSize * mapNode_->scale();
    const Vec2 corner = position - shown.at(mapNode_->anchor().x, mapNode_->anchor().y);
    return position + Vec2{shiftToCover(corner.x, shown.width, windowSize().width),
                           shiftToCover(corner.y, shown.height, windowSize().height)};
}

void TileMapLayer::moveCamra(float duration, Vec2 point) {
    const Vec2 goal = limitBound(mapNode_->position() + (getScreenCenterXY() - point) * mapNode_->scale());
    tutorial().onCameraMove();
    mapNode_->runAction(act::moveTo(duration, goal));
}

void TileMapLayer::pan(const Touch& touch) {
    if (!isCouldTouchMap_) return;
    isPanned_ = true;
    mapNode_->stopAllActions();
    mapNode_->setPosition(limitBound(mapNode_->position() + touch.delta()));
}

void TileMapLayer::fling(const Touch& touch) {
    if (!isCouldTouchMap_) return;
    const float scale = mapNode_->scale();
    const Vec2 goal = limitBound(mapNode_->position() + touch.delta() * (kFlingReach * scale));
    mapNode_->stopAllActions();
    mapNode_->runAction(act::sineOut(act::moveTo(kFlingSeconds * scale, goal)));
}

void TileMapLayer::pinch(const Touch& first, const Touch& second) {
    isPinching_ = true;
    isPanned_ = isHolding_ = isCilckArmy_ = false;
    const float spread = distance(first.location, second.location) - distance(first.previous, second.previous);
    const float scale = mapNode_->scale() + spread / kPinchPerStep * kZoomStep;
    if (!isCouldTouchMap_ || scale <= smallestScale() || scale >= forScreen(kLargestScale)) return;

    // Anchored between the fingers, the map point under them stays there.
    const Vec2 middle = (first.location + second.location) / 2;
    const Vec2 onMap = mapNode_->toNodeSpace(middle);
    mapNode_->stopAllActions();
    mapNode_->setAnchor({onMap.x / kMapSize.width, onMap.y / kMapSize.height});
    mapNode_->setScale(scale);
    mapNode_->setPosition(limitBound(middle));
}

void TileMapLayer::zoomOutCallback() {
    const float scale = mapNode_->scale() - kZoomStep;
    if (scale > smallestScale()) mapNode_->setScale(scale);
    mapNode_->setPosition(limitBound(mapNode_->position()));
}

void TileMapLayer::zoomInCallback() {
    mapNode_->runAction(act::scaleTo(0.2f, std::min(mapNode_->scale() + kZoomStep, kLargestScale)));
    mapNode_->setPosition(limitBound(mapNode_->position()));
}
