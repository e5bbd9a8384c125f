/*
 * Runs idle behaviours as loops in which one step schedules the next through the object's actions.
 * RunAi enters a loop according to the command and isRunning_ keeps it from being entered twice;
 * stopRunAI clears that flag and cancels the pending wait. A troop alternates rests and walks, a
 * worker walks and hammers, and a turret rests and turns by small steps.
 */
#include "sprite/SpriteAiControler.h"

#include <cmath>

#include "actions/Actions.h"
#include "core/Random.h"
#include "sprite/SpriteAI.h"
#include "sprite/TileMapSprite.h"
#include "sprite/Turrets.h"

using namespace engine;

namespace {

// Tags the waits that after() makes, so that stopRunAI can find them among the object's actions.
constexpr int kIdleAction = 888;
constexpr float kLongestRestInCamp = 10, kLongestHammering = 5, kLongestTurretRest = 6;
constexpr float kTurnStepSeconds = 0.1f;
constexpr int kTurretGoals = 6;

int sign(float value) { return (value > 0) - (value < 0); }

/// One tile edge along a footprint's outline, from a point on it; `way` is 1 or -1.
Vec2 stepAlongOutline(Vec2 from, int way) {
    // Takes the footprint as a diamond centred on the origin, with its corners on the axes. Right
    // of and above the centre, a way of 1 gives {-kHalfWidth, kHalfHeight}, up the edge toward the
    // top corner.
    const int across = sign(from.x), up = sign(from.y);
    if (across == 0 && up != 0) return {way * tiles::kHalfWidth, -up * tiles::kHalfHeight};
    if (up == 0 && across != 0) return {-across * tiles::kHalfWidth, way * tiles::kHalfHeight};
    return {(across * up > 0 ? -way : way) * tiles::kHalfWidth, way * tiles::kHalfHeight};
}

/// The way to face from a point to look at the origin; null at the origin itself.
const char* directionToCentre(Vec2 from) {
    // Rows go by the sign of y and columns by that of x: a point below and left of the centre
    // picks the first entry, "ru".
    constexpr const char* kDirections[3][3] = {{"ru", "u", "lu"}, {"r", nullptr, "l"}, {"rd", "d", "ld"}};
    return kDirections[sign(from.y) + 1][sign(from.x) + 1];
}

}  // namespace

SpriteAiControler* SpriteAiControler::createWithSpriteModel(TileMapSprite* sprite) {
    return make<SpriteAiControler>(sprite);
}

SpriteAiControler::SpriteAiControler(TileMapSprite* sprite) : sprite_(sprite) {}

void SpriteAiControler::RunAi() {
    if (isRunning_) return;
    // Comes before the sprite test, so that a controller can leave the list even when its object
    // is gone.
    if (command_.getSpriteAiType() == SpriteAiType::Dead) return ArmyDead();
    if (!sprite_) return;
    switch (command_.getSpriteAiType()) {
        case SpriteAiType::FreeInCamp: return FreeInCamp();
        case SpriteAiType::TurretStandBy: return MachineGunStandBy();
        case SpriteAiType::Worker: return worker();
        case SpriteAiType::Attack: return ArmyAttack();
        default: return;
    }
}

void SpriteAiControler::stopRunAI() {
    isRunning_ = false;
    if (!sprite_) return;
    while (Action* waiting = sprite_->actionByTag(kIdleAction)) sprite_->stopAction(waiting);
}

void SpriteAiControler::updateCommand() {
    command_.updateCommand(SpriteAiType::Dead);
    // Without this RunAi would return at once and the controller would stay in the list.
    isRunning_ = false;
    RunAi();
}

void SpriteAiControler::ArmyDead() { SpriteAI::shareAI()->removeElment(this); }

void SpriteAiControler::after(float seconds, Callback<void()> step) {
    // Needs a live sprite_: callers get here from RunAi, after its test, or from a step run by the
    // object.
    sprite_->runAction(act::sequence({act::delay(seconds), act::call(std::move(step))}), kIdleAction);
}

// --- A troop strolls about its camp ---

void SpriteAiControler::FreeInCamp() {
    isRunning_ = true;
    sprite_->getSpriteModel()->setProperty("state", "stand_");
    after(kLongestRestInCamp * Random::fraction(), {this, &SpriteAiControler::callbackk_FreeInCamp});
}

void SpriteAiControler::callbackk_FreeInCamp() {
    const TileMapSprite* camp = command_.getTarget();
    // Without a camp the loop ends here with isRunning_ still set, so RunAi does nothing until
    // stopRunAI clears it.
    if (!camp) return;
    sprite_->sprite_move_to(camp->getSpriteModel()->randomPointInside(), {this, &SpriteAiControler::FreeInCamp});
}

// --- A worker paces around his building and hammers ---

void SpriteAiControler::worker() {
    isRunning_ = true;
    // A corner is recognised by a coordinate of exactly 0. At x = 0.01 the top corner would pass
    // for an edge, and a way of 1 would lead off the outline.
    const Vec2 from{std::round(sprite_->position().x), std::round(sprite_->position().y)};
    sprite_->sprite_move_to(from + stepAlongOutline(from, Random::below(2) == 0 ? -1 : 1),
                            {this, &SpriteAiControler::callback_worker_move});
}

void SpriteAiControler::callback_worker_move() {
    SpriteModel* model = sprite_->getSpriteModel();
    if (const char* direction = directionToCentre(sprite_->position())) model->setProperty("direct", direction);
    // Set after the direction, because it is the state that redraws.
    model->setProperty("state", "atk_");
    after(kLongestHammering * Random::fraction(), {this, &SpriteAiControler::worker});
}

// --- A turret looks around ---

void SpriteAiControler::MachineGunStandBy() {
    isRunning_ = true;
    const float rest = kLongestTurretRest * Random::fraction();
    // One of 0, 60, 120, 180, 240 and 300.
    const int goal = Random::below(kTurretGoals) * (360 / kTurretGoals);
    after(rest, {this, [=, this] { callbackk_MachineGunStandBy(goal); }});
}

void SpriteAiControler::callbackk_MachineGun_RotateTo(int goal) {
    SpriteModel* model = sprite_->getSpriteModel();
    const int angle = model->getPropertyForInt("machinegunrotation");
    // Rests again on an exact match, so the turning steps must land on the goal and not jump over
    // it.
    if (angle == goal) return MachineGunStandBy();

    model->setProperty("machinegunrotation", turnedToward(angle, goal, turretStep(model->name())));
    model->setProperty("state", model->state());  // only the state redraws
    after(kTurnStepSeconds, {this, [=, this] { callbackk_MachineGun_RotateTo(goal); }});
}
