/*
 * Moves a battle on step by step: units in need of a target wait in a queue, a step plans for some
 * of them, lets the defences look for something to hit and, one step in ten, queues the seeking
 * units again. A reported death updates the records and the grid and leaves new plans to the
 * queue. The search works on the grid held here, so the two are set up and torn down together.
 */
#include "ai/AIManager.h"

#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// When more units than this wait for a target, a step serves only a third of them.
constexpr size_t kShortQueue = 10;
constexpr int kStepsPerRefresh = 10;

bool compareLmPointLenth(stCPoint a, stCPoint b) { return a.m * a.m + a.n * a.n < b.m * b.m + b.n * b.n; }

}  // namespace

AIManager::~AIManager() { cleanData(); }

void AIManager::registListenler(TileMapSprite* sprite) { sprite->addBattleListenler(this); }

// Defences are accepted even while the manager is stopped, because they are registered before the
// map is set up. A unit looks for its first target at once instead of queueing.
void AIManager::addSprite(TileMapSprite* sprite, AITYPE type) {
    const bool isUnit = type == AITYPE::Attacker || type == AITYPE::Defender;
    // A unit that comes after the end would be left over for the next battle.
    if (isUnit ? isStopped_.load() : type != AITYPE::Defence) return;

    auto* controler = make<AIControler>(sprite, type);
    sprite->setAIControler(controler);
    (isUnit ? movers_ : defenders_).emplace_back(controler);
    if (isUnit) gotoNearTarget(controler);
}

void AIManager::initMap() {
    isStopped_ = false;
    grid_.emplace();
    for (TileMapSprite* building : hub().nonDecorSpriteVector) grid_->add(building);
    search_.forgetPaths();
    search_.setMap(*grid_);
}

void AIManager::update() {
    if (isStopped_) return;
    servePending();
    if (movers_.empty()) return;
    for (AIControler* defence : defenders_) searchNearTarget(defence);
    if (updateIndex_++ % kStepsPerRefresh == 0) refreshMovers();
}

void AIManager::servePending() {
    // Ten waiting units are all served, but of twelve only 12 / 3 = 4. The queue is checked on
    // each turn too, since planning can end the battle and empty it.
    size_t turns = pending_.size() > kShortQueue ? pending_.size() / 3 : pending_.size();
    for (; turns > 0 && !pending_.empty(); --turns) {
        AIControler* unit = pending_.front();
        pending_.pop_front();
        gotoNearTarget(unit);
    }
}

// A unit whose target has died only falls back to seeking here; the next refresh then queues it.
void AIManager::refreshMovers() {
    for (AIControler* unit : movers_) {
        if (unit->state == AIControler::kSeeking) {
            refindTarget(unit);
        } else if (!unit->target || unit->target->isDead()) {
            unit->dropTarget();
        }
    }
}

void AIManager::run() {
    while (!isStopped_) {
        Sleep(1);
        update();
    }
}

void AIManager::battleOver() {
    // The flag goes up before the cleaning, so reports that arrive meanwhile are ignored, and a
    // second call does nothing.
    if (!isStopped_.exchange(true)) cleanData();
}

void AIManager::cleanData() {
    for (Records* records : {&movers_, &defenders_}) {
        for (const AIControler* controler : *records)
            if (controler->self) controler->self->setAIControler(nullptr);
        records->clear();
    }
    pending_.clear();
    adjustNodes_.clear();
    search_.forgetPaths();
    // The search must let go of the grid before the grid is destroyed.
    search_.cleanMap();
    grid_.reset();
}

bool AIManager::refindTarget(AIControler* controler) {
    if (!isActive(controler) || !controler->self->getSpriteModel()) return false;
    // With an old target still set, walkToNearest would attack that one whenever it finds no way.
    controler->target = nullptr;
    if (std::find(pending_.begin(), pending_.end(), controler) == pending_.end()) pending_.emplace_front(controler);
    return true;
}

void AIManager::cureOver(AIControler* controler) {
    if (!isActive(controler)) return;
    controler->state = AIControler::kSeeking;
    refindTarget(controler);
}

// A chasing unit gets only the first cell of its path, so the next step has to be planned here.
// Paths to buildings are walked as planned.
void AIManager::moveEnd(AIControler* controler) {
    // A chase is planned anew after every step.
    if (isActive(controler) && controler->target && controler->target->isUnit) gotoNearTarget(controler);
}

void AIManager::forget(TileMapSprite* sprite) {
    AIControler* controler = sprite->getAIControler();
    if (!controler) return;
    sprite->setAIControler(nullptr);
    std::erase(pending_, controler);
    std::erase(movers_, controler);
    std::erase(defenders_, controler);
}

void AIManager::destroyArmy(TileMapSprite* sprite) {
    if (isStopped_) return;
    if (hub().armySpriteVector.empty() && !hub().checkHasBattleArm()) return hub().callbackBattleOver();
    if (!sprite) return;
    hub().getMap_layer()->addTomb(sprite->position());
    if (!sprite->isUnit) return;

    // The dead unit's own record goes first, so the loops below cannot queue it again.
    forget(sprite);
    for (AIControler* defence : defenders_)
        if (defence->target == sprite) DefencerefindTarget(defence);
    for (AIControler* unit : movers_)
        if (unit->target == sprite) refindTarget(unit);
}

void AIManager::destroyDefence(TileMapSprite* sprite) {
    if (isStopped_ || !grid_ || !sprite || sprite->isUnit) return;
    // Freed cells can open shorter ways, so the cached ones are dropped before anyone plans again.
    grid_->remove(sprite);
    search_.forgetPaths();
    forget(sprite);

    for (AIControler* unit : movers_) {
        const bool mayUseTheBreach = sprite->isWall && unit->target && unit->target->isWall;
        if (unit->target == sprite || unit->savedTarget == sprite || mayUseTheBreach) refindTarget(unit);
    }
}

bool AIManager::checkTarget(const TileMapSprite* sprite, std::string_view kind) {
    if (!sprite) return false;
    return kind == "any" ? sprite->getSpriteModelType() != "wall" : sprite->getSpriteModelType() == kind;
}

std::vector<stCPoint> AIManager::RadarSearch(stCPoint centre, std::string_view kind, bool emptyOnly) const {
    std::vector<stCPoint> offsets;
    const auto look = [&](stCPoint offset) {
        const stCPoint cell{centre.m + offset.m, centre.n + offset.n};
        if (AiGrid::contains(cell) && (emptyOnly ? !buildingAt(cell) : checkTarget(buildingAt(cell), kind)))
            offsets.push_back(offset);
    };
    // Each ring is a diamond of 4 * ring cells, walked side by side without repeats: ring 1 gives
    // {-1,0}, {0,1}, {1,0}, {0,-1}. The centre is left out.
    for (int ring = 1; ring < AiGrid::kSide; ++ring) {
        for (int k = 0; k < ring; ++k) look({-ring + k, k});
        for (int k = 0; k < ring; ++k) look({k, ring - k});
        for (int k = 0; k < ring; ++k) look({ring - k, -k});
        for (int k = 0; k < ring; ++k) look({-k, -ring + k});
    }
    // Ring order is not distance order: {-2,0} is found before {-1,1}, though its squared length
    // is 4 against 2. Only the front of the heap is sure to be a nearest one; the rest is
    // unsorted.
    std::ranges::make_heap(offsets, [](stCPoint a, stCPoint b) { return compareLmPointLenth(b, a); });
    return offsets;
}
