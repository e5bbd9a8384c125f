// A walking unit follows its path until the target is nearly in reach, and then goes straight to a place of its own.
#include <algorithm>

#include "ai/blackboard/AIControlerData.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// What a unit's reach is taken to exceed its range by: against a building, and for close fighters against a wall.
constexpr int kShooterMargin = 30, kCloseMargin = 15, kWallMargin = 20;
/// The straight approach replaces this many cells before the first one in reach; a tank takes twice the run-up.
constexpr int kRunUp = 2;

bool isWall(stCPoint cell) { return hub().getAstarForCollision()->checkPathForWall(cell.m, cell.n); }

}  // namespace

// --- The path ---

void AIControlerData::moveWithRecord(BBRECORD& record) {
    if (checkRecordIsInvalid()) return;
    isRunning_ = true;
    if (!record.path.empty()) record.path.erase(record.path.begin());
    if (!checkAttackAreaMoveRoad(record) && !isStopped()) self_->setMovedPathAndMoveByPath(record.path);
}

int AIControlerData::plannedReachOf(const TileMapSprite* building) const {
    if (getSpriteModelName() != "flamethrower" && getSpriteModelName() != "rifleman") return range() + kCloseMargin;
    const int space = building->getSpriteModel()->builder_queryTileWidth();
    return range() + kShooterMargin + SpriteModel::getAttackGainWithLength(space);
}

bool AIControlerData::checkAttackAreaMoveRoad(BBRECORD& record) {
    const TileMapSprite* building = getSpriteFromAstarM_N(record.goal);
    if (!building) return true;

    Path& path = record.path;
    const Vec2 goal = SpriteModel::AIGetXYFormMN(record.goal);
    const int reach = plannedReachOf(building);
    const auto isInReach = [&](const AStarNode& node) { return isNearer(node, goal, reach); };
    const bool isTank = getSpriteModelName() == "tank";
    const auto inReach = std::find_if(path.begin() + (isTank && !path.empty()), path.end(), isInReach);

    // A tank does not fire over a wall; the others ignore one that lies beyond the place from which they attack.
    const auto wall = std::ranges::find_if(path, isWall, cellOf);
    if (wall != path.end() && (isTank || wall <= inReach)) {
        record.target = cellOf(*wall);
        path.erase(wall + 1, path.end());
        return checkAttackAreaMoveRoadForRecord(record);
    }

    lockFirstTargetAt(record.target);
    const int toReach = static_cast<int>(inReach - path.begin());
    const int steps = toReach - (isTank ? 2 * kRunUp : kRunUp);
    if (steps < 1 || (isTank && inReach == path.end())) {
        moveToAttack();
        return true;
    }
    // There is no straight approach to a wall, so a bomber walks all the way.
    path.resize(getSpriteModelName() == "bomber" && isWall(record.target) ? toReach : steps);
    return false;
}

bool AIControlerData::checkAttackAreaMoveRoadForRecord(BBRECORD& record) {
    const bool fightsClose = getSpriteModelName() == "swordman" || getSpriteModelName() == "engineer";
    const int reach = range() + (fightsClose ? kWallMargin : 0);
    const Vec2 target = SpriteModel::AIGetXYFormMN(record.target);
    Path& path = record.path;
    const auto stop = std::ranges::find_if(path, [&](const AStarNode& node) { return isNearer(node, target, reach); });
    if (stop != path.end()) path.erase(stop + 1, path.end());

    lockFirstTargetAt(record.target);
    if (path.size() > 1) return false;
    isRunning_ = false;
    return true;
}

// --- Its end ---

void AIControlerData::moveEnd() {
    if (!checkRecordIsInvalid() && !records_.empty()) onArmyPathEnd();
}

void AIControlerData::onArmyPathEnd() {
    const Path& path = currentRecord().path;
    if (path.empty() || cellOf(path.back()) != cellUnder(self_)) return cleanupToWait();
    if (attackTarget_) return moveToAttackDefence();
    isDefendingMove_ ? moveToDefenceAttack() : moveToAttack();
}

void AIControlerData::moveToAttackDefence() {
    if (checkRecordIsInvalid() || !attackTarget_ || cellUnder(attackTarget_) != currentRecord().target)
        return cleanupToWait();
    attackWithSprite(attackTarget_);
}

void AIControlerData::moveToDefenceAttack() {
    if (checkRecordIsInvalid() || !prey_) return cleanupToWait();
    if (cellUnder(prey_) != currentRecord().target) return;
    currentRecord().type = Type::Attack;
    attackWithSprite(prey_);
}

// --- The straight approach ---

void AIControlerData::moveToAttack() {
    if (checkRecordIsInvalid()) return cleanupToWait();
    const TileMapSprite* building = getSpriteFromAstarM_N(currentRecord().target);
    if (!building) return;

    const Vec2 stand = building->getSpriteModelType() == "wall" ? kNoPoint : findStandAt(building);
    if (stand == kNoPoint) {
        isRunning_ = false;
    } else if (!isStopped()) {
        self_->sprite_move_to(stand, {this, &AIControlerData::onMoveToAttackEnd});
    }
}

/// Tries two places of the building's ring, and then gets as near to the ring as it can.
Vec2 AIControlerData::findStandAt(const TileMapSprite* building) const {
    const Vec2 here = self_->position();
    AttackPlace place;
    for (int attempt = 0; attempt < 2; ++attempt) {
        place = building->getSpriteModel()->getAttackPointFromPoint(here, getSpriteModelName());
        if (getPosWithTwoPoint(here, place.stand) != kNoPoint) return place.stand;
    }
    return getEndPosWithTwoPoint(here, place.spot);
}

bool AIControlerData::checkPointForMove(Vec2 point) {
    const auto [m, n] = SpriteModel::AIGetMNFormXY(point);
    return hub().getAstarCollisionPoint()->checkPathForRoad(m, n);
}

Vec2 AIControlerData::getPosWithTwoPoint(Vec2 from, Vec2 to) {
    for (int quarter = 0; quarter <= 4; ++quarter)
        if (!checkPointForMove(from + (to - from) * quarter / 4)) return kNoPoint;
    return to;
}

Vec2 AIControlerData::getEndPosWithTwoPoint(Vec2 from, Vec2 to) {
    Vec2 farthest = kNoPoint;
    for (int third = 0; third <= 3; ++third) {
        const Vec2 point = from + (to - from) * third / 3;
        if (!checkPointForMove(point)) break;
        if (third > 0) farthest = point;
    }
    return farthest;
}
