#include "sprite/MoveActions.h"

#include <algorithm>

#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {
/// How near is near enough for a chase that asks for no distance at all.
constexpr float kTouchingDistance = 2.5f;
}  // namespace

void LmMoveTk1::setSpriteModel(SpriteModel* model) { model_ = model; }

void LmMoveTk1::update(float progress) {
    MoveTo::update(progress);
    if (model_) model_->setPosition(target()->position());
}

bool LmFollowToLenth::initWithDuration(float duration, float length, float speed) {
    setDuration(duration);
    length_ = length;
    speed_ = speed;
    return true;
}

void LmFollowToLenth::onStart() {
    lastElapsed_ = 0;
    countFirstFrame();
}

void LmFollowToLenthTk1::setSpriteModel(SpriteModel* model) { model_ = model; }

void LmFollowToLenthTk1::setTileMapSprite(TileMapSprite* quarry) { quarry_ = quarry; }

void LmFollowToLenthTk1::update(float) {
    if (!quarry_ || quarry_->position() == target()->position()) return arrive();

    const Vec2 way = quarry_->position() - target()->position();
    const float timeLeft = way.length() / speed_;
    // Never past the quarry: a long frame would otherwise swing the chaser to and fro around it.
    const Vec2 reached = target()->position() + way * std::min(1.0f, (elapsed() - lastElapsed_) / timeLeft);
    target()->setPosition(reached);
    if (model_) model_->setPosition(reached);

    if (distance(quarry_->position(), reached) <= (length_ == 0 ? kTouchingDistance : length_)) return arrive();
    setDuration(elapsed() + timeLeft);
    lastElapsed_ = elapsed();
}

void LmFollowToLenthTk1::arrive() {
    setDuration(0);
    runCallfunc();
}
