// Opening an attack, and the measures and small steps that the decisions of all roles are made of.
#include <algorithm>
#include <cstdlib>

#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AIControlerData.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// Reach is measured to a building's centre, but a unit stands outside its edge.
constexpr int kReachMargin = 130;
// Compared with a building's cell in centreCellsOf(), which leaves out a building that stands at
// this cell.
constexpr stCPoint kOffTheGrid{-1, -1};

}  // namespace

// --- Attacks ---

bool AIControlerData::checkForAttackArea(const TileMapSprite* target) const {
    // True means too far. With a range of 100, a target 230 away can still be attacked and one 231
    // away cannot.
    return distanceTo(target) > range() + kReachMargin;
}

// Turns the unit from its present position towards the point and puts it into its standing state,
// which both attack methods do before they call attack().
void AIControlerData::setAttackDirect(Vec2 point) {
    model()->setProperty("direct", DataManager::getDirectByPoint(self_->position(), point));
    model()->setProperty("state", "stand_");
}

void AIControlerData::attackWithSprite(TileMapSprite* target) {
    // Both tests come before any change, so a brain with an invalid record or under the
    // blackboard's lock neither turns nor joins the target's attackers.
    if (checkRecordIsInvalid() || isStopped()) return;
    if (checkForAttackArea(target)) return updateAttackStatus();
    setAttackDirect(target->position());
    joinAttackersOf(target);
    self_->attack(target);
}

// Attacks whatever building the grid holds at the record's target cell. The unit is turned towards
// the cell before the building is looked up, so it faces that way even when nothing is found there
// or the building is out of reach.
void AIControlerData::attackWithRecord(const BBRECORD& record) {
    if (checkRecordIsInvalid() || isStopped()) return;
    setAttackDirect(SpriteModel::AIGetXYFormMN(record.target));
    TileMapSprite* building = getSpriteFromAstarM_N(record.target);
    if (!building) return;
    if (checkForAttackArea(building)) return updateAttackStatus();
    model()->reSetPosGain();
    joinAttackersOf(building);
    self_->attack(building);
}

// Enters this brain, not its sprite, in the list of attackers kept by the target's model. The
// target must not be null.
void AIControlerData::joinAttackersOf(const TileMapSprite* target) {
    target->getSpriteModel()->addAttackToVector(this);
}

void AIControlerData::lockFirstTarget(TileMapSprite* target) {
    // The null test has to come first: a missing target then leaves isFresh set, and the lock
    // still happens for the next target that exists. The exchange clears the flag in the same
    // step, so later calls do nothing.
    if (target && std::exchange(model()->isFresh, false)) self_->lockAttackTarget(target);
}

void AIControlerData::lockFirstTargetAt(stCPoint cell) { lockFirstTarget(hub().getAICollision(cell.m, cell.n)); }

void AIControlerData::setMoveCacheSprite(TileMapSprite* target) {
    target->getSpriteModel()->upDateOldPoint();
    model()->SetMoveSubSprite(target);
}

// --- Measures ---

bool AIControlerData::isStopped() { return AIBlackBoard::getInstance()->getLock(); }

bool AIControlerData::isWounded(const TileMapSprite* sprite) { return sprite->getSpriteModel()->isHaveWounded(); }

stCPoint AIControlerData::cellUnder(const TileMapSprite* sprite) { return sprite->getSpriteModel()->AIarmy_clacMN(); }

bool AIControlerData::isNearer(const AStarNode& node, Vec2 point, int reach) {
    // The node's cell is turned into a position first, so reach is in position units and not in
    // cells. A node exactly at reach does not count.
    return distance(SpriteModel::AIGetXYFormMN(cellOf(node)), point) < reach;
}

int AIControlerData::range() const { return model()->getAttackLenght(); }

float AIControlerData::distanceTo(const TileMapSprite* other) const {
    return distance(self_->position(), other->position());
}

// Counts the unit's own cell and the diagonals: from (4, 4), the cell (5, 5) is next to it and (6,
// 4) is not.
bool AIControlerData::isNextTo(const TileMapSprite* other) const {
    const stCPoint here = cellUnder(self_), there = cellUnder(other);
    return std::abs(here.m - there.m) < 2 && std::abs(here.n - there.n) < 2;
}

bool AIControlerData::isOfPreferredType(const TileMapSprite* object) const {
    return object->getSpriteModelType() == getSpriteModelTarget();
}

Vec2 AIControlerData::getAttackPoint(int length, Vec2 from, Vec2 toward) {
    return SpriteModel::stepAttackPoint(length, from, toward);
}

// --- Looking around ---

int AIControlerData::getNearestSubjectIndex(Vec2 point, const SpriteList& sprites) {
    const auto nearest = std::ranges::min_element(
        sprites, {}, [=](const TileMapSprite* sprite) { return distance(point, sprite->position()); });
    // For an empty list min_element() returns the end, whose offset of 0 would look like a valid
    // index, hence the -1.
    return sprites.empty() ? -1 : static_cast<int>(nearest - sprites.begin());
}

// The list is taken by value, so the filter erases from a copy and the hub's own lists stay whole.
// An empty filter accepts every sprite. Returns null when nothing is left.
TileMapSprite* AIControlerData::nearestAmong(SpriteList sprites, const Filter& accepts) const {
    if (accepts) std::erase_if(sprites, std::not_fn(accepts));
    const int nearest = getNearestSubjectIndex(self_->position(), sprites);
    return nearest < 0 ? nullptr : sprites[nearest];
}

TileMapSprite* AIControlerData::inSight(TileMapSprite* unit) const {
    return unit && distanceTo(unit) < SpriteModel::getEyeArea() ? unit : nullptr;
}

// The result can be shorter than the list, because buildings without a model or off the grid are
// passed over.
AIControlerData::Nodes AIControlerData::centreCellsOf(const SpriteList& buildings) {
    Nodes centres;
    for (const TileMapSprite* building : buildings) {
        const SpriteModel* model = building->getSpriteModel();
        if (model && !model->checkAI_MN(kOffTheGrid)) centres.push_back(nodeAt(model->getAI_MN()));
    }
    return centres;
}

AIControlerData::Path AIControlerData::stepsTo(const TileMapSprite* unit) const {
    const stCPoint start = cellUnder(self_), goal = cellUnder(unit);
    Path path = hub().getAstarCollisionPoint()->findPath(start.m, start.n, goal.m, goal.n);
    // findPath() puts the start cell first, and the unit already stands there. An empty result
    // therefore means either that there is no way or that both share one cell.
    if (!path.empty()) path.erase(path.begin());
    return path;
}
