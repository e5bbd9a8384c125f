// What each fighter attacks, and how a unit gets there.
#include "ai/AIManager.h"
#include "ai/Nearest.h"
#include "core/Log.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// A defending unit nearer than this draws an attacker away from the buildings.
constexpr float kDistractionRange = 420;
/// A unit keeps moving, so the blow at it starts from further away.
constexpr float kExtraReachAtUnits = 42;
// The turn counter wraps at this value, so nobody is sent more than 29 degrees to either side.
constexpr int kSpreadDegrees = 30;

bool isHealer(const TileMapSprite* unit) { return unit->getSpriteModelTarget() == "groundarm"; }

float rangeOf(const TileMapSprite* fighter) { return fighter->getSpriteModel()->getAttackLenght(); }

float between(const TileMapSprite* a, const TileMapSprite* b) { return distance(a->position(), b->position()); }

// With a range of 100, a building is hit from up to 100 away and a unit from up to 142.
bool isInReach(const TileMapSprite* unit, const TileMapSprite* target) {
    return between(unit, target) <= rangeOf(unit) + (target->isUnit ? kExtraReachAtUnits : 0);
}

/// The point at that distance from the target on the unit's side, turned round the target by some degrees.
Vec2 facingPoint(const TileMapSprite* unit, const TileMapSprite* target, float distance, int turn = 0) {
    // The angle is that of the unit as seen from the target. With no turn the point lies on the
    // line between them; a turn moves it along a circle round the target.
    const int angle = DataManager::getRotateByPointToPoint(target->position(), unit->position());
    return DataManager::getPointByRotateToPoint(target->position(), angle + turn, distance);
}

}  // namespace

// A preference that is none of the listed words leads to the full list of buildings. The result
// may be empty, which the callers have to handle.
const SpriteList& AIManager::getCanattackTarget(const TileMapSprite* unit) {
    const std::string& preference = unit->getSpriteModelTarget();
    if (preference == "wall") return hub().wallVector;
    if (preference == "defense") return hub().defenseVector;
    if (preference == "resources") return hub().resourcesVector;
    return isHealer(unit) ? hub().groundArmySpriteVector : hub().buildingVector;
}

SpriteList AIManager::getCanattackDefenceTarget(const TileMapSprite* unit) {
    return DataManager::getAttackRangeSpriteVector(hub().clanArmySpriteVector, unit->position(), kDistractionRange);
}

const SpriteList& AIManager::getDefenceCanattackTarget(const TileMapSprite* defence) {
    const std::string& mode = defence->getSpriteModelAttackMode();
    if (mode == "ground") return hub().groundArmySpriteVector;
    return mode == "air" ? hub().airArmySpriteVector : hub().armySpriteVector;
}

const SpriteList& AIManager::getDefenceArmyCanattackTarget(const TileMapSprite*) { return hub().armySpriteVector; }

// Plans afresh from where the unit stands, whatever it was doing before. Nothing happens before
// the grid is set up.
void AIManager::gotoNearTarget(AIControler* controler) {
    if (!isActive(controler) || !grid_) return;
    const SpriteList candidates =
        controler->type == AITYPE::Attacker ? attackerCandidates(*controler) : defenderCandidates(*controler);
    // The record must not be touched after this: finding no candidates may have ended the battle.
    if (candidates.empty()) return;
    // This is set before the move because startAttack and waitForAWay, reached from the calls
    // below, replace it with attacking or seeking.
    controler->state = AIControler::kApproaching;
    controler->self->isGround ? walkToNearest(controler, candidates) : flyToNearest(controler, candidates);
}

// Healers look only at their patients. For the others, defending units close by come before the
// preferred buildings, and those before buildings of any sort. A unit that prefers walls thus
// turns to the rest once no wall is left, and the battle ends when no building is left either.
SpriteList AIManager::attackerCandidates(AIControler& attacker) {
    const TileMapSprite* unit = attacker.self;
    const SpriteList& preferred = getCanattackTarget(unit);
    if (isHealer(unit)) {
        if (preferred.empty()) attacker.state = AIControler::kSeeking;
        return preferred;
    }
    if (SpriteList defenders = getCanattackDefenceTarget(unit); !defenders.empty()) return defenders;
    if (!preferred.empty()) return preferred;
    if (hub().buildingVector.empty()) hub().callbackBattleOver();
    return hub().buildingVector;
}

SpriteList AIManager::defenderCandidates(AIControler& defender) {
    if (isHealer(defender.self)) return {};
    const SpriteList& attackers = getDefenceArmyCanattackTarget(defender.self);
    if (attackers.empty()) {
        // Seeking makes the regular refresh queue the defender again, so it wakes up when
        // attackers arrive.
        defender.state = AIControler::kSeeking;
        defender.self->getSpriteModel()->setProperty("state", "wait_ld");
    }
    return attackers;
}

// Flyers need no path: they head straight for the point where the target just comes into range.
// The list must not be empty, as the nearest entry is used unchecked.
void AIManager::flyToNearest(AIControler* controler, const SpriteList& candidates) {
    TileMapSprite* unit = controler->self;
    TileMapSprite* target = MSearch::searchAir(unit->getSpriteModel()->AIarmy_clacMN(), candidates);
    controler->target = target;
    if (between(unit, target) <= rangeOf(unit)) return startAttack(controler);
    unit->sprite_move_toAttack(facingPoint(unit, target, rangeOf(unit)));
}

void AIManager::walkToNearest(AIControler* controler, const SpriteList& candidates) {
    TileMapSprite* unit = controler->self;
    const stCPoint here = unit->getSpriteModel()->AIarmy_clacMN();
    MSearch::Path path = search_.search(here, candidates);
    // A chaser that shares a cell with its quarry gets an empty path, so it strikes the target it
    // already has.
    if (path.empty() && controler->target) return startAttack(controler);

    // The first candidate tells whether the list holds units or buildings. For units the nearest
    // is the target; for buildings it is whatever stands on the last cell of the path, which need
    // not be the nearest one.
    TileMapSprite* quarry = candidates.front()->isUnit ? MSearch::searchAir(here, candidates) : nullptr;
    if (path.empty()) return waitForAWay(controler, quarry);
    controler->target = quarry ? quarry : buildingAt(path.back());
    if (!verify(controler->target != nullptr)) return;
    // The quarry will have moved by the time a long path is walked, so one of twelve cells is cut
    // to its first; moveEnd asks for the next.
    if (quarry) path.resize(1);
    unit->lockAttackTarget(controler->target);
    unit->setMovedPathAndMoveByPath(std::move(path));
}

/// There is no path to a unit on the same cell either, nor to one that hovers over a building.
void AIManager::waitForAWay(AIControler* controler, TileMapSprite* quarry) {
    if (quarry && isInReach(controler->self, quarry)) {
        controler->target = quarry;
        return startAttack(controler);
    }
    // Back to seeking, so that the regular refresh tries again later, when a way may have opened.
    controler->dropTarget();
    controler->self->getSpriteModel()->setProperty("state", "stand_");
}

// A target in reach ends the walk at once. Otherwise only an attacker can be held up, by a
// building on the next cell, which then becomes its target.
bool AIManager::repairPoint(AIControler* controler, stCPoint next) {
    if (!isActive(controler) || !controler->target) return false;
    if (!isInReach(controler->self, controler->target)) {
        // Defenders know the way through their own walls.
        TileMapSprite* obstacle = controler->type == AITYPE::Attacker ? buildingAt(next) : nullptr;
        if (!obstacle) return true;
        // The building behind the wall is remembered so that destroyDefence can make this unit
        // plan anew if that building falls first.
        if (obstacle->isWall) controler->savedTarget = controler->target;
        controler->target = obstacle;
    }
    adjustPosition(controler);
    return false;
}

void AIManager::adjustPosition(AIControler* controler) {
    if (!isActive(controler)) return;
    TileMapSprite* unit = controler->self;
    TileMapSprite* target = controler->target;
    const Tile tile = tiles::at(unit->position());
    // Only another unit on the same tile with the same target makes a crowd; units passing by do
    // not count.
    const bool isCrowded = target && std::ranges::any_of(movers_, [&](const AIControler* other) {
                               return other != controler && other->target == target && other->self &&
                                      tiles::at(other->self->position()) == tile;
                           });
    if (!isCrowded) return startAttack(controler);

    const auto crowd = std::ranges::find_if(
        adjustNodes_, [&](const AIadjustNode& node) { return node.target == target && tiles::at(node.point) == tile; });
    if (crowd == adjustNodes_.end()) {
        // The first time a crowd is noticed, the spot is only noted and the unit attacks from
        // where it stands. Later comers are spread out from there.
        adjustNodes_.push_back({unit->position(), target});
        return startAttack(controler);
    }

    // Later comers are sent to alternate sides, ever further out: the counter runs 1, 2, 3 and the
    // turns are -1, 2, -3 degrees. After 29 it starts again at 0.
    crowd->counter = (crowd->counter + 1) % kSpreadDegrees;
    const int turn = crowd->counter % 2 == 1 ? -crowd->counter : crowd->counter;
    const Vec2 aside = facingPoint(unit, target, between(unit, target), turn);
    if (!checkIsinBloc(static_cast<int>(aside.x), static_cast<int>(aside.y))) return unit->sprite_move_toAttack(aside);
    // The place aside is blocked, so the unit attacks from here and the spreading starts over for
    // the next one.
    crowd->counter = 0;
    startAttack(controler);
}

void AIManager::startAttack(AIControler* controler) {
    if (!isActive(controler)) return;
    // A target can vanish between the order and the blow; the unit then queues for another.
    if (!controler->target) return static_cast<void>(refindTarget(controler));

    TileMapSprite* unit = controler->self;
    SpriteModel* model = unit->getSpriteModel();
    model->setProperty("direct", DataManager::getDirectByPoint(unit->position(), controler->target->position()));
    model->setProperty("state", "stand_");
    unit->attack(controler->target);
    controler->state = AIControler::kAttacking;
}

bool AIManager::searchNearTarget(AIControler* controler) {
    if (!isActive(controler)) return false;
    TileMapSprite* defence = controler->self;
    const float range = rangeOf(defence);
    const TileMapSprite* old = controler->target;
    // A target that is gone, dead or out of range is given up first, so the same call can already
    // pick the next one. A defence that keeps its target returns false below and is not told to
    // attack again.
    if (!old || old->isDead() || between(defence, old) > range) controler->dropTarget();
    if (controler->state != AIControler::kSeeking) return false;

    TileMapSprite* nearest = nearestOf(getDefenceCanattackTarget(defence),
                                       [=](const TileMapSprite* unit) { return between(defence, unit); });
    // If even the nearest is out of range, no other can be within it.
    if (!nearest || between(defence, nearest) > range) return false;
    controler->target = nearest;
    controler->state = AIControler::kAttacking;
    defence->attack(nearest);
    return true;
}
