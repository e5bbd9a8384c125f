// The defending side: defences fire at attackers in range, and defending units hunt them or fly to damaged buildings.
#include <algorithm>

#include "ai/blackboard/AIControlerData.h"
#include "ai/blackboard/UnitRole.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// Returns the hub's own list by reference, so callers copy it before they erase from it. A mode
// other than "ground" or "air" gets the whole army.
const SpriteList& attackersWithinModeOf(const TileMapSprite* defender) {
    const std::string& mode = defender->getSpriteModelAttackMode();
    if (mode == "ground") return hub().groundArmySpriteVector;
    return mode == "air" ? hub().airArmySpriteVector : hub().armySpriteVector;
}

}  // namespace

bool AIControlerData::checkForDefenseStatus() {
    // Only a cannon has a dead zone around it; for other defences the lower bound is 0.
    const float least = getSpriteModelName() == "cannon" ? SpriteModel::getAttackMinArea() : 0;
    SpriteList inRange = attackersWithinModeOf(self_);
    // Both bounds are exclusive: with 50 and 200, a unit at exactly 50 or exactly 200 is dropped.
    std::erase_if(inRange,
                  [&](const TileMapSprite* unit) { return distanceTo(unit) <= least || distanceTo(unit) >= range(); });

    TileMapSprite* target = nearestAmong(
        inRange, [this](const TileMapSprite* unit) { return unit->getSpriteModelName() == getSpriteModelTarget(); });
    // Without a unit of the preferred name any unit in range will do. nearestAmong() filtered a
    // copy, so inRange is still complete.
    if (!target) target = nearestAmong(inRange);
    if (!target) {
        isRunning_ = false;
        return false;
    }
    startAirRecord(Type::Attack, target);
    // The record is made before this test, so under the lock the target is recorded but not fired
    // at.
    if (isStopped()) return false;
    self_->attack(target);
    return true;
}

bool AIControlerData::checkDefenseArmyStatus() {
    switch (roleOf(getSpriteModelName())) {
        case UnitRole::Soldier: return AIDefenseSoldierForAI();
        case UnitRole::Bomber: return AIDefenseBomberForAI();
        case UnitRole::AirAttacker: return AIDefenseAirShipForAI();
        case UnitRole::Doctor: return AIDefenseDoctorForAI();
        case UnitRole::None: break;
    }
    return false;
}

// --- On foot ---

bool AIControlerData::AIDefenseSoldierForAI() {
    TileMapSprite* target = checkSpriteIsInvalid(nearestAmong(attackersWithinModeOf(self_)));
    if (!target) return false;
    attackTarget_ = target;
    joinAttackersOf(target);

    // Recorded as a move at first, even next to the target; the type is corrected below once it is
    // known that no step is left.
    BBRECORD& record = makeRecordWithType(cellUnder(target), Type::Move, isNextTo(target) ? Path{} : stepsTo(target));
    // Has to come before the path is tested: for a shooter whose first step is in range it empties
    // the path, which turns the walk into an attack.
    checkDefenceAreaMoveRoad(record);
    updateRecord_CommandAndListIndex();
    if (!record.path.empty()) return chase(target);
    record.type = Type::Attack;
    attackWithSprite(target);
    return true;
}

// Drops the first cell in range of the goal and all cells behind it, so a shooter stops short of
// the target. A swordman keeps the full path.
void AIControlerData::checkDefenceAreaMoveRoad(BBRECORD& record) const {
    if (getSpriteModelName() == "swordman") return;
    const Vec2 goal = SpriteModel::AIGetXYFormMN(record.goal);
    const auto isInRange = [&](const AStarNode& node) { return isNearer(node, goal, range()); };
    // If no cell is in range, the search yields the end and nothing is erased.
    record.path.erase(std::ranges::find_if(record.path, isInRange), record.path.end());
}

bool AIControlerData::AIDefenseBomberForAI() {
    TileMapSprite* prey = checkSpriteIsInvalid(nearestAmong(hub().groundArmySpriteVector));
    if (!prey) return false;
    prey_ = prey;
    joinAttackersOf(prey);

    if (isNextTo(prey)) {
        makeAttackRecord(cellUnder(prey));
        updateRecord_CommandAndListIndex();
        attackWithSprite(prey);
        return true;
    }
    makeRecordWithType(cellUnder(prey), Type::Move, stepsTo(prey));
    updateRecord_CommandAndListIndex();
    // Makes onArmyPathEnd() go on to moveToDefenceAttack(), which attacks prey_, so it is set
    // before the walk begins.
    isDefendingMove_ = true;
    return chase(prey);
}

// Walks the path of the current record, so that record has to be made first. Returns false under
// the lock without moving.
bool AIControlerData::chase(TileMapSprite* unit) {
    if (isStopped()) return false;
    setMoveCacheSprite(unit);
    self_->setMovedPathAndMoveByPath(currentRecord().path);
    return true;
}

// --- In the air ---

bool AIControlerData::AIDefenseAirShipForAI() {
    TileMapSprite* target = nearestAmong(hub().groundArmySpriteVector);
    if (!target) return false;
    startAirRecord(Type::Move, target);
    // At exactly its range the unit still flies closer. On arrival the callback takes over the
    // attack.
    if (distanceTo(target) >= range()) return flyIntoRangeOf(target, &AIControlerData::onMoveToDefenseAir);
    AirShipAttack();
    return true;
}

void AIControlerData::onMoveToDefenseAir() {
    TileMapSprite* target = arriveForAirAttack();
    if (target && !isStopped()) self_->attack(target);
}

bool AIControlerData::AIDefenseDoctorForAI() {
    TileMapSprite* building = nearestAmong(hub().buildingVector, isWounded);
    if (!building) return false;
    const bool isInRange = distanceTo(building) < range();
    startAirRecord(isInRange ? Type::Attack : Type::Move, building);
    if (!isInRange) return flyIntoRangeOf(building, &AIControlerData::onMoveToDefenseDoctor);
    // Already in range, so the arrival step is run directly and the cure follows the same checks
    // as after a flight.
    onMoveToDefenseDoctor();
    return true;
}

void AIControlerData::onMoveToDefenseDoctor() {
    if (checkAirRecordIsInvalid() || isStopped()) return;
    TileMapSprite* building = airRecords_[current_].target;
    // Tested again, as the building may have been lost or repaired during the flight. The unit
    // goes back to waiting whether it cured or not.
    if (building && isWounded(building)) self_->cure(building);
    cleanupToAirWait();
}

bool AIControlerData::flyIntoRangeOf(const TileMapSprite* target, void (AIControlerData::*onArrival)()) {
    if (isStopped()) return false;
    // The point is taken from the target back towards the unit, one range away, so that it does
    // not fly right up to it.
    self_->sprite_move_to(getAttackPoint(range(), target->position(), self_->position()), {this, onArrival});
    return true;
}
