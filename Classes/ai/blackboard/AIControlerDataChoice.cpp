// What the attacker's walking troops and bombers go for, and by which way.
#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AIControlerData.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// A troop this much beyond its range from a building's edge attacks from where it stands.
constexpr int kStandingMargin = 25;
/// With no more buildings than this left, a troop that sees none compares them all.
constexpr size_t kFewBuildings = 5;

AIBlackBoard& blackboard() { return *AIBlackBoard::getInstance(); }

/// A building's own footprint would block the way to its centre, so it is opened for this one search.
AStar::Path pathIntoBuilding(AStar& planner, stCPoint start, const AStarNode& centre) {
    hub().setMapDataWithPoint(centre, AStar::kRoad);
    // The path is kept in a local so that the cell is closed again before returning, whether or
    // not a way was found.
    AStar::Path path = planner.find_H_Path(start.m, start.n, centre.m, centre.n);
    hub().setMapDataWithPoint(centre, AStar::kClosed);
    return path;
}

}  // namespace

// Only a waiting or a walking troop has something to decide here; during an attack the answer is
// false.
bool AIControlerData::checkStatus() {
    switch (getCurrentType()) {
        case Type::Wait: return getSpriteModelName() == "bomber" ? checkForBomberWaitStatus() : checkForWaitStatus();
        case Type::Move: return checkForMoveStatus();
        case Type::Attack: break;
    }
    return false;
}

bool AIControlerData::checkForWaitStatus() {
    // A defender in sight settles the decision: the result is returned as it is, and no building
    // is considered even when it is false.
    if (TileMapSprite* defender = checkCommonAttackDefence()) return creatAiPathForDefence(defender);
    if (hub().buildingVector.empty()) {
        blackboard().closeTimer();
        return false;
    }
    const stCPoint cell = cellUnder(self_);
    // Cheapest source first: a stored plan saves the search, and the preferred type is tried
    // before the surroundings are compared. Either one returning false lets the next have its
    // turn.
    if (checkItHavaCachRecord(cell) || catchPrioritySubject(cell)) return true;

    AStar& chooser = *hub().getAstarCollision();
    // The window around the troop is a map of its own, with its own coordinates. getObstacleList()
    // gets the cell as well, to turn what was found there back into cells of the whole map.
    const Nodes candidates = getObstacleList(chooser.getVision(SpriteModel::getVision(), cell.m, cell.n), cell);
    return setPriorityRecord(rebuildObstacleList(candidates), chooser, *hub().getAstarCollisionPoint(), cell);
}

bool AIControlerData::checkForBomberWaitStatus() {
    // Walls come first: other buildings are considered only once the wall list is empty.
    const TileMapSprite* target = nearestAmong(hub().wallVector.empty() ? hub().buildingVector : hub().wallVector);
    if (!target) {
        blackboard().closeTimer();
        return false;
    }
    AStar& planner = *hub().getAstarCollisionPoint();
    const stCPoint start = cellUnder(self_), goal = cellUnder(target);
    // A wall does not block the search, so a plain findPath() reaches it. The centre of another
    // building has to be opened first.
    makeRecordWithType(goal, Type::Move,
                       target->getSpriteModelType() == "wall" ? planner.findPath(start.m, start.n, goal.m, goal.n)
                                                              : pathIntoBuilding(planner, start, nodeAt(goal)));

    // Looked up again by cell, so the building joined and locked is the one that the grid holds at
    // the goal.
    TileMapSprite* building = getSpriteFromAstarM_N(goal);
    if (!building) return false;
    joinAttackersOf(building);
    lockFirstTarget(building);
    updateRecord_CommandAndListIndex();
    return true;
}

// Called for a finished walk: makes an attack record with the same target and goal as the move
// record, then goes back to waiting. Returns false if there is no building at the target any more.
bool AIControlerData::checkForMoveStatus() {
    if (checkRecordIsInvalid()) return false;
    if (getCurrentType() != Type::Move) {
        cleanupToWait();
        return false;
    }
    // Held by value, so the lookup below does not depend on which record is current by then.
    const stCPoint target = currentRecord().target;
    makeRecordWithType(target, currentRecord().goal, Type::Attack);
    const TileMapSprite* building = getSpriteFromAstarM_N(target);
    if (!building) return false;
    joinAttackersOf(building);
    changeToWait();
    return true;
}

// --- Defending units come first ---

TileMapSprite* AIControlerData::checkCommonAttackDefence() const {
    const std::string& name = getSpriteModelName();
    if (name != "swordman" && name != "rifleman" && name != "flamethrower") return nullptr;
    // The filter works before the nearest is chosen, so a flying defender close by does not hide
    // one on the ground from a swordman. Sight is tested afterwards on the nearest alone, since
    // the others are no closer.
    return inSight(nearestAmong(hub().clanArmySpriteVector, [&](const TileMapSprite* defender) {
        return name != "swordman" || defender->getSpriteModel()->getSpriteWorkMode() == "ground";
    }));
}

// Ends in one of three ways: an attack at once, a walk to the wall that bars the way, or a walk
// towards the defender. The path is built cell by cell, and whichever comes first, a wall or a
// cell in range, decides.
bool AIControlerData::creatAiPathForDefence(TileMapSprite* defender) {
    if (isNextTo(defender)) return startAttackOnDefender(defender);

    const bool shoots = getSpriteModelName() != "swordman";
    Path path;
    for (const AStarNode& node : stepsTo(defender)) {
        const bool isWall = hub().getAstarCollisionPoint()->checkPathForWall(node.m, node.n);
        // The first cell in range is left out. If cell 4 of 6 is the first in range, cells 1 to 3
        // remain. A wall cell does not end the path here, even in range, because it becomes the
        // target itself.
        if (!isWall && shoots && isNearer(node, defender->position(), range())) break;
        path.push_back(node);
        // The wall has to be in the path already, as startWalkToWall() reads its target from the
        // last cell.
        if (isWall) return startWalkToWall(std::move(path));
    }
    // Nothing is left to walk, as when the first step is already in range, so a shooter attacks
    // from where it stands.
    if (shoots && path.empty()) return startAttackOnDefender(defender);

    // Passed without a move, because the same path is walked below.
    makeRecordWithType(cellUnder(defender), Type::Move, path);
    attackTarget_ = defender;
    joinAttackersOf(defender);
    setMoveCacheSprite(defender);
    // Under the lock the record and the defender are still kept, but the walk does not begin.
    if (!isStopped()) {
        updateRecord_CommandAndListIndex();
        self_->setMovedPathAndMoveByPath(path);
    }
    // False even after the walk has begun, unlike the attack and the wall above, which return true
    // without starting a walk themselves.
    return false;
}

bool AIControlerData::startAttackOnDefender(TileMapSprite* defender) {
    makeAttackRecord(cellUnder(defender));
    updateRecord_CommandAndListIndex();
    attackTarget_ = defender;
    joinAttackersOf(defender);
    return true;
}

bool AIControlerData::startWalkToWall(Path path) {
    // Read before the path is moved into the record, which would leave nothing to read. The path
    // must not be empty.
    const stCPoint wall = cellOf(path.back());
    BBRECORD& record = makeRecordWithType(wall, Type::Move, std::move(path));
    updateRecord_CommandAndListIndex();
    // Shortens the recorded path to end at the first cell within reach of the wall. Its result is
    // not needed, since the record stands either way.
    checkAttackAreaMoveRoadForRecord(record);
    return true;
}

// --- Which building ---

bool AIControlerData::checkItHavaCachRecord(stCPoint cell) {
    const int entry = blackboard().checkForPathCach(cell, getSpriteModelName());
    if (entry < 0) return false;
    const BBRECORD& plan = blackboard().getCachRecord(entry);
    const TileMapSprite* building = getSpriteFromAstarM_N(plan.target);
    if (!building) {
        blackboard().deleteCacheIndexPath(entry);
        return false;
    }
    joinAttackersOf(building);
    copyRecordToList(plan);
    return true;
}

bool AIControlerData::catchPrioritySubject(stCPoint cell) {
    const TileMapSprite* preferred =
        nearestAmong(hub().allSpriteVector, [this](const TileMapSprite* object) { return isOfPreferredType(object); });
    return preferred &&
           findPriorityPath(nodeAt(preferred->getSpriteModel()->getAI_MN()), *hub().getAstarCollisionPoint(), cell);
}

// Tries three sources in turn: the window, then all buildings if few are left, then the
// blackboard's sorted map. If all are empty the troop goes back to waiting, and the caller gets an
// empty list.
AIControlerData::Nodes AIControlerData::getObstacleList(const AStar& vision, stCPoint cell) {
    Nodes candidates = vision.getObstacle();
    // Only the window's nodes need this shift, so it has to happen before the other sources can
    // fill the list.
    changeaiThreadFromObstacle(candidates, SpriteModel::getVision(), cell);
    if (candidates.empty()) candidates = getObstacleFromVector(hub().buildingVector);
    if (candidates.empty()) candidates = getObstacleFromSortMap(cell);
    if (candidates.empty()) cleanupToWait();
    return candidates;
}

AIControlerData::Nodes AIControlerData::getObstacleFromVector(const SpriteList& buildings) {
    // Five buildings are all compared; with six the list is empty and the next source is asked.
    return buildings.size() <= kFewBuildings ? centreCellsOf(buildings) : Nodes{};
}

AIControlerData::Nodes AIControlerData::getObstacleFromSortMap(stCPoint cell) {
    return blackboard().getObstacleFromSortMap(cell);
}

void AIControlerData::changeaiThreadFromObstacle(Nodes& nodes, int radius, stCPoint centre) {
    for (AStarNode& node : nodes) AStar::changeForBigMN(node.m, node.n, radius, centre.m, centre.n);
}

// Each node is made anew from its cell alone, so costs and parents from another search are not
// carried along.
AIControlerData::Nodes AIControlerData::rebuildObstacleList(const Nodes& nodes) {
    Nodes fresh;
    for (const AStarNode& node : nodes) fresh.push_back(nodeAt(cellOf(node)));
    return fresh;
}

// The chosen node is a pointer into candidates, so that list has to live until the path has been
// found. Without candidates the result is false.
bool AIControlerData::setPriorityRecord(const Nodes& candidates, AStar& chooser, AStar& planner, stCPoint start) {
    const AStarNode* cheapest = chooser.getSub_H_Obstacle(start.m, start.n, candidates);
    return cheapest && findPriorityPath(*cheapest, planner, start);
}

// For candidates still in window coordinates: the search starts at the window's centre (radius,
// radius), and only the winner is shifted to the whole map.
bool AIControlerData::setPriorityRecord(const Nodes& candidates, AStar& vision, AStar& planner, stCPoint start,
                                        int radius) {
    const AStarNode* cheapest = vision.getSub_H_Obstacle(radius, radius, candidates);
    if (!cheapest) return false;
    AStarNode goal = *cheapest;
    AStar::changeForBigMN(goal.m, goal.n, radius, start.m, start.n);
    return findPriorityPath(goal, planner, start);
}

// --- By which way ---

bool AIControlerData::findPriorityPath(const AStarNode& goal, AStar& planner, stCPoint start) {
    const Path path = pathIntoBuilding(planner, start, goal);
    if (!path.empty()) return getPriorityRecord(path, planner, start);
    // Without a way to another cell the troop waits again. If the goal is its own cell, it attacks
    // from there.
    if (cellOf(goal) != start) {
        cleanupToWait();
        return false;
    }
    makeAttackRecord(start);
    lockFirstTargetAt(start);
    return true;
}

// The path must not be empty, as its last cell names the target. Chooses between attacking from
// here and walking, and makes the record for it.
bool AIControlerData::getPriorityRecord(const Path& path, const AStar& planner, stCPoint start) {
    const stCPoint target = cellOf(path.back());
    TileMapSprite* building = getSpriteFromAstarM_N(target);
    if (!building) {
        blackboard().reCheckInvalidWithMN(target);
        return false;
    }
    joinAttackersOf(building);

    // This is the last cell that find_H_Path() remembered, so it has to be the planner that has
    // just found this path.
    const stCPoint goal = cellOf(*planner.getSubStarNode());
    const Vec2 here = self_->position();
    // Measured to the building's nearest attack point and not to its centre: with a range of 100,
    // a troop 124 away attacks at once and one 125 away walks.
    if (distance(here, building->getSpriteModel()->getNestPointToAttack(here)) < range() + kStandingMargin) {
        makeRecordWithType(target, goal, Type::Attack, path);
        lockFirstTarget(building);
        return true;
    }
    const BBRECORD& walk = makeRecordWithType(target, goal, Type::Move, path);
    // Only walks are stored, and a plan already kept for this cell and name is not replaced.
    if (blackboard().checkForPathCach(start, getSpriteModelName()) < 0)
        blackboard().AddCachPath(start, target, getSpriteModelName(), walk);
    return true;
}
