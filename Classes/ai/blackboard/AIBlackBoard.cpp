/*
 * Keeps a brain for each fighting object, in lists by role, and goes through these lists on every
 * tick of a timer. For soldiers and bombers a decision is weighed here and then carried out by the
 * control; the other roles are left to the perception. Beside the brains it holds the buildings in
 * square buckets for lookups by place, and a short-lived cache of planned walks. The lock halts
 * the ticks: closing sets it before it empties the lists, so a late tick finds nothing to do.
 */
#include "ai/blackboard/AIBlackBoard.h"

#include <algorithm>

#include "ai/blackboard/AIControlerData.h"
#include "ai/blackboard/CSortMap.h"
#include "ai/blackboard/UnitRole.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// At fifty ticks a second, the longest delay of 15 ticks is 0.3 seconds.
constexpr float kTickSeconds = 0.02f;
// In ticks.
constexpr int kLongestDelay = 15, kNewDefenceDelay = 2, kBreachDelay = 2;
// In ticks too, so cached walks go stale after about half a second.
constexpr int kCacheLife = 25;

/// By index, because any decision may end the battle and so empty the list.
template <class Think>
void forEachBrain(const AIBlackBoard::Brains& brains, Think think) {
    // The size is read anew on each pass, so the loop ends at once if the list has been emptied.
    for (size_t i = 0; i < brains.size(); ++i) think(brains[i].get());
}

/// Takes the object's brain out of the list, and out of the attackers of `attacked`.
bool retire(const TileMapSprite* object, AIBlackBoard::Brains& brains, const TileMapSprite* attacked) {
    const auto brain = std::ranges::find_if(brains, [=](const AIControlerData* b) { return b->getSelf() == object; });
    if (brain == brains.end()) return false;
    // The attacked object has to let go of the brain while the list still holds it; the erasing
    // comes last.
    if (attacked) attacked->getSpriteModel()->removeAttackSprite(*brain);
    (*brain)->cleanData();
    brains.erase(brain);
    return true;
}

bool hasModel(const TileMapSprite* building) { return building && building->getSpriteModel(); }

template <class Predicate>
bool eraseFirst(AIBlackBoard::Bucket& bucket, Predicate matches) {
    const auto found = std::ranges::find_if(bucket, matches);
    if (found == bucket.end()) return false;
    bucket.erase(found);
    return true;
}

template <class Predicate>
void eraseFirst(std::vector<AIBlackBoard::Bucket>& buckets, Predicate matches) {
    // Stops at the first bucket that had a match, so at most one entry is removed.
    for (AIBlackBoard::Bucket& bucket : buckets)
        if (eraseFirst(bucket, matches)) return;
}

}  // namespace

AIBlackBoard::AIBlackBoard() { initData(); }

void AIBlackBoard::initData() {
    // One bucket for each square of the map: a length of 4 gives 16.
    buckets_.resize(DataManager::getAICollisionVectorLength() * DataManager::getAICollisionVectorLength());
    Random::seed(Clock::milliseconds());
    timers_.every(kTickSeconds, this, &AIBlackBoard::updateStatus);
}

void AIBlackBoard::closeTimer() {
    // Locks and tests in one go. If the report below leads back here, the second call returns at
    // once.
    if (std::exchange(m_lock, true)) return;
    stopAllAIAction();
    hub().callbackBattleOver();
}

void AIBlackBoard::stopAllAIAction() {
    for (AIControlerData* soldier : soldiers_) {
        // The unit may be gone before its brain is, hence the check.
        if (soldier->getSelf()) soldier->getSelf()->stopAllActions();
        soldier->cleanData();
    }
    cleanData();
}

void AIBlackBoard::cleanData() {
    // Only the contents go. The buckets themselves stay, as their numbers are used as indexes for
    // the next battle.
    for (Bucket& bucket : buckets_) bucket.clear();
    for (Brains* brains : {&soldiers_, &airAttackers_, &defences_, &doctors_, &bombers_, &defendingUnits_})
        brains->clear();
    pathCache_.clear();
}

// --- Thinking ---

void AIBlackBoard::updateStatus() {
    if (m_lock) return;
    forEachBrain(soldiers_, [this](auto* brain) { checkOnceStatusForAction(brain); });
    forEachBrain(defences_, [this](auto* brain) { perception_.checkDefenseStatus(brain); });
    forEachBrain(airAttackers_, [this](auto* brain) { perception_.checkAirShipStatus(brain); });
    forEachBrain(doctors_, [this](auto* brain) { perception_.checkDoctorStatus(brain); });
    forEachBrain(bombers_, [this](auto* brain) { checkOnceStatusForAction(brain); });
    forEachBrain(defendingUnits_, [this](auto* brain) { perception_.checkDefenseArmyStatus(brain); });
    // Comes last, so walks cached during this tick age with it.
    updateCachPath();
}

void AIBlackBoard::checkOnceStatusForAction(AIControlerData* brain) {
    // The flag is up only while the perception looks at a brain that goes through this method, so
    // it can tell these checks from those of the other roles.
    m_seachPathflag = true;
    const bool hasDecided = perception_.checkStatus(brain);
    m_seachPathflag = false;
    // Without a decision the brain keeps its current index and whatever it is doing.
    if (!hasDecided) return;

    const int index = checkWeight(brain);
    brain->setCurrentIndex(index);
    control_.runActions(brain, index);
}

int AIBlackBoard::checkWeight(const AIControlerData* brain) { return brain->checkWeight(); }

// Gives 1 to 15 ticks for a fraction from 0 up to but not including 1: 0.5 gives 1 + 7 = 8. The 1
// in front rules out a delay of nothing.
int AIBlackBoard::getRandTime() { return 1 + static_cast<int>(Random::fraction() * kLongestDelay); }

// Soldiers close to the breach that are still busy with a wall get to think again soon, so that
// they can use the gap. Those attacking anything else carry on.
void AIBlackBoard::cleanupAttackWall(Vec2 breach) {
    for (AIControlerData* soldier : soldiers_) {
        const TileMapSprite* unit = soldier->getSelf();
        if (!unit || !unit->getTarget() || unit->getTarget()->getSpriteModelName() != "wall") continue;
        if (distance(unit->position(), breach) >= SpriteModel::getWallAreaLenght()) continue;
        soldier->updateAttackStatus();
        // Set after the status update, so that this short limit is the one that counts.
        soldier->delay.limit = kBreachDelay;
    }
}

// --- Brains ---

void AIBlackBoard::addSpriteForAI(TileMapSprite* unit) {
    // The first unit to arrive in a fight finds the board locked and opens the battle before it is
    // given a brain.
    if (m_lock && hub().getIsFighting()) battlebegain();
    switch (roleOf(unit->getSpriteModelName())) {
        case UnitRole::Soldier: addSpriteForSoldier(unit); break;
        case UnitRole::Bomber: addBomberAttackForAI(unit); break;
        case UnitRole::AirAttacker: addAirAttackForAI(unit); break;
        case UnitRole::Doctor: addDoctorForAI(unit); break;
        case UnitRole::None: break;
    }
    // Cleared only after the unit has got its brain and made its first decision above.
    unit->getSpriteModel()->isFresh = false;
}

// The new brain decides at once rather than on the next tick, so the unit does not stand idle when
// it lands.
void AIBlackBoard::addSpriteForSoldier(TileMapSprite* unit) {
    checkOnceStatusForAction(soldiers_.emplace_back(AIControlerData::createSpriteModelForRecord(unit)));
}

void AIBlackBoard::addBomberAttackForAI(TileMapSprite* unit) {
    checkOnceStatusForAction(bombers_.emplace_back(AIControlerData::createSpriteModelForRecord(unit)));
}

void AIBlackBoard::addAirAttackForAI(TileMapSprite* unit) {
    perception_.checkAirShipStatus(airAttackers_.emplace_back(AIControlerData::createSpriteModelForAirRecord(unit)));
}

void AIBlackBoard::addDoctorForAI(TileMapSprite* unit) {
    perception_.checkDoctorStatus(doctors_.emplace_back(AIControlerData::createSpriteModelForAirRecord(unit)));
}

void AIBlackBoard::addDefenseForAI(TileMapSprite* defence) {
    // Unlike units, a defence does not decide on arrival; it waits for the ticks, with a short
    // delay.
    defences_.emplace_back(AIControlerData::createSpriteModelForAirRecord(defence))->delay.limit = kNewDefenceDelay;
}

void AIBlackBoard::addSpriteForDefenseArmy(TileMapSprite* unit) {
    if (m_lock) return;
    perception_.checkDefenseArmyStatus(defendingUnits_.emplace_back(AIControlerData::createWithDefenseArmy(unit)));
}

AIBlackBoard::Brains* AIBlackBoard::listFor(const TileMapSprite* unit) {
    // This must be asked first: by its model name alone, a clan unit would be looked for among the
    // attackers.
    if (unit->getSpriteModel()->getPropertyForStr("isclan") == "yes") return &defendingUnits_;
    switch (roleOf(unit->getSpriteModelName())) {
        case UnitRole::Soldier: return &soldiers_;
        case UnitRole::Bomber: return &bombers_;
        case UnitRole::AirAttacker: return &airAttackers_;
        case UnitRole::Doctor: return &doctors_;
        case UnitRole::None: break;
    }
    // A unit without a role was never given a brain, so there is no list to search.
    return nullptr;
}

void AIBlackBoard::SoldierSpriteDead(TileMapSprite* unit) {
    // Closing empties the lists, so the removal below then finds nothing, which is harmless.
    if (!hub().checkHasBattleArm()) closeTimer();
    if (Brains* brains = listFor(unit)) removeSpriteFromVector(unit, *brains);
}

void AIBlackBoard::BuildSpriteDead(TileMapSprite* building) {
    defenseBuildSpriteDead(building);
    // Walks that lead to the fallen building are of no more use; those to other targets stay
    // cached until they grow old.
    deleteCachPath(building->getSpriteModel()->getAI_MN());
    hub().changeAstarCollision(building);
}

bool AIBlackBoard::defenseBuildSpriteDead(TileMapSprite* building) {
    // The defence may have had no target when it fell; then only its brain is removed.
    return building->getSpriteModelType() == "defense" && retire(building, defences_, building->getTarget());
}

bool AIBlackBoard::removeSpriteFromVector(TileMapSprite* unit, Brains& brains) { return retire(unit, brains, unit); }

// --- The buildings ---

void AIBlackBoard::addObstacleToVector(TileMapSprite* building, int bucket) { buckets_[bucket].emplace_back(building); }

void AIBlackBoard::deleteObstacleWithSprite(const TileMapSprite* building, int bucket) {
    eraseFirst(buckets_[bucket], [=](const TileMapSprite* entry) { return entry == building; });
}

// For callers that do not know the bucket: it looks through them one after another, where the
// overload above goes straight to one.
void AIBlackBoard::deleteObstacleWithSprite(const TileMapSprite* building) {
    eraseFirst(buckets_, [=](const TileMapSprite* entry) { return entry == building; });
}

void AIBlackBoard::reCheckInvalidWithMN(stCPoint cell) {
    // Entries without a model are skipped, since they cannot be asked about their cells.
    eraseFirst(buckets_, [=](const TileMapSprite* entry) {
        return hasModel(entry) && entry->getSpriteModel()->checkAI_MN(cell);
    });
}

std::vector<AStarNode> AIBlackBoard::getObstacleFromSortMap(stCPoint cell) {
    const int side = DataManager::getSortMapLength();
    // The cell is first turned into its square: with a side of 5, {12,7} becomes {2,1}. The
    // squares are tried in the order the sort map gives, and the first one with a building in it
    // answers.
    for (const CSortNode& place : hub().getSortMap()->scortMaptoArray(cell.m / side, cell.n / side)) {
        // Buckets lie row by row along n: with a length of 10, the place {2,1} is bucket 1 * 10 +
        // 2 = 12.
        Bucket& bucket = buckets_[place.n * DataManager::getAICollisionVectorLength() + place.m];
        // Entries whose building or model is gone are swept out here, before their centres are
        // asked for.
        std::erase_if(bucket, [](const TileMapSprite* entry) { return !hasModel(entry); });
        std::vector<AStarNode> centres = AIControlerData::centreCellsOf({bucket.begin(), bucket.end()});
        if (!centres.empty()) return centres;
    }
    return {};
}

// --- The cache of planned walks ---

void AIBlackBoard::AddCachPath(stCPoint start, stCPoint target, std::string unitName, BBRECORD record) {
    pathCache_.push_back({start, target, std::move(unitName), std::move(record)});
}

// The index of the first walk from that cell for that unit name, or -1. It holds only until the
// cache next changes, because erasing moves the entries behind.
int AIBlackBoard::checkForPathCach(stCPoint start, std::string_view unitName) const {
    const auto found = std::ranges::find_if(
        pathCache_, [&](const BBRECORDCACH& entry) { return entry.start == start && entry.unitName == unitName; });
    return found == pathCache_.end() ? -1 : static_cast<int>(found - pathCache_.begin());
}

void AIBlackBoard::deleteCachPath(stCPoint target) {
    std::erase_if(pathCache_, [=](const BBRECORDCACH& entry) { return entry.target == target; });
}

void AIBlackBoard::updateCachPath() {
    // The old ones go before the rest age, so a walk whose age has just passed the limit can still
    // be used until the next tick.
    std::erase_if(pathCache_, [](const BBRECORDCACH& entry) { return entry.age > kCacheLife; });
    for (BBRECORDCACH& entry : pathCache_) ++entry.age;
}
