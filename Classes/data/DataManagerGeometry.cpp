/*
 * Turns positions into the angles, direction names and turret steps used to pick sprite pictures,
 * and finds sprites within a radius. Angles are whole degrees from 0 to 359, with 0 pointing up
 * and growing clockwise.
 */
#include "data/DataManager.h"

#include <cmath>
#include <numbers>

#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// Adding half a step rounds to the nearest one, and the modulo wraps the top: with step 20, 29
// gives 20, 30 gives 40 and 355 gives 0.
int nearestStep(int angle, int step) { return (angle + step / 2) % 360 / step * step; }

}  // namespace

// Replays depend on these angles, so the narrowing to single precision after each operation must stay.
int DataManager::getRotateByPointToPoint(Vec2 from, Vec2 to) {
    // x comes before y on purpose: this measures from the upward axis, so a target straight to the
    // right is at 90.
    const double radians = std::atan2(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
    float angle = static_cast<float>(static_cast<float>(radians * 180) / std::numbers::pi);
    if (angle < 0) angle += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which the modulo brings back to 0.
    return static_cast<int>(angle) % 360;
}

Vec2 DataManager::getPointByRotateToPoint(Vec2 from, float angle, float distance) {
    const double radians = static_cast<float>(angle * std::numbers::pi / 180);
    return {from.x + static_cast<float>(distance * std::sin(radians)),
            from.y + static_cast<float>(distance * std::cos(radians))};
}

std::string DataManager::getDirectByPoint(Vec2 from, Vec2 to) {
    constexpr const char* kDirections[] = {"u", "ru", "r", "rd", "d", "ld", "l", "lu"};
    constexpr int kSector = 45;
    constexpr int kUpBegins = 337;
    // Shifting by 337 puts the start of "u" at zero: 337 to 21 fall into sector 0, and 22 is the
    // first angle of "ru".
    return kDirections[(getRotateByPointToPoint(from, to) + 360 - kUpBegins) % 360 / kSector];
}

int DataManager::getMachine_gunRotate(Vec2 turret, Vec2 target) {
    return nearestStep(getRotateByPointToPoint(turret, target), 20);
}

int DataManager::getCannon_Rotate(Vec2 turret, Vec2 target) {
    return nearestStep(getRotateByPointToPoint(turret, target), 30);
}

SpriteList DataManager::getAttackRangeSpriteVector(const SpriteList& sprites, Vec2 centre, float radius) {
    SpriteList inRange;
    for (TileMapSprite* sprite : sprites) {
        if (distance(sprite->position(), centre) < radius) inRange.push_back(sprite);
    }
    return inRange;
}
