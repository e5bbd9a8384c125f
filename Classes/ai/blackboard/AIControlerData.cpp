/*
 * Creates brains and keeps the state on which their decisions rest: a list of records and the
 * index current_ into it. Index 0 holds the wait record, so current_ at 0 means waiting, and the
 * cleanup methods return there by cutting the list to that entry and resetting the index. New work
 * is appended first and becomes current when current_ moves to the last entry and isRunning_ is
 * set. Whether records_ is empty tells walking brains from air brains, so one brain must not get
 * entries in both lists.
 */
#include "ai/blackboard/AIControlerData.h"

#include <algorithm>

#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/UnitRole.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

namespace {
constexpr int kBomberDelay = 3;
}

AIControlerData* AIControlerData::createWithSpriteModel(TileMapSprite* sprite) {
    auto* brain = engine::make<AIControlerData>();
    sprite->addTileMapBattleListenler(brain);
    brain->self_ = sprite;
    return brain;
}

AIControlerData* AIControlerData::createSpriteModelForRecord(TileMapSprite* sprite) {
    AIControlerData* brain = createWithSpriteModel(sprite);
    brain->model()->reSetPosGain();
    brain->makeWaitRecord();
    return brain;
}

AIControlerData* AIControlerData::createSpriteModelForAirRecord(TileMapSprite* sprite) {
    AIControlerData* brain = createWithSpriteModel(sprite);
    brain->makeWaitRecordForAir();
    return brain;
}

AIControlerData* AIControlerData::createWithDefenseArmy(TileMapSprite* sprite) {
    AIControlerData* brain = createWithSpriteModel(sprite);
    brain->model()->reSetPosGain();
    // A role of None gets no record in either list; its brain still counts as waiting, since
    // current_ stays 0.
    const UnitRole role = roleOf(brain->getSpriteModelName());
    if (role == UnitRole::Soldier || role == UnitRole::Bomber) brain->makeWaitRecord();
    if (role == UnitRole::AirAttacker || role == UnitRole::Doctor) brain->makeWaitRecordForAir();
    brain->isDefendingMove_ = role != UnitRole::Soldier && role != UnitRole::None;
    return brain;
}

SpriteModel* AIControlerData::model() const { return self_->getSpriteModel(); }

const std::string& AIControlerData::getSpriteModelName() const { return self_->getSpriteModelName(); }

const std::string& AIControlerData::getSpriteModelType() const { return self_->getSpriteModelType(); }

const std::string& AIControlerData::getSpriteModelTarget() const { return self_->getSpriteModelTarget(); }

// --- Making records ---

BBRECORD& AIControlerData::makeRecordWithType(stCPoint target, stCPoint goal, Type type, Path path) {
    return records_.emplace_back(BBRECORD{type, target, goal, std::move(path)});
}

BBRECORD& AIControlerData::makeRecordWithType(stCPoint target, Type type, Path path) {
    return makeRecordWithType(target, target, type, std::move(path));
}

BBRECORD_AIR& AIControlerData::makeRecordForAir(Type type, TileMapSprite* target) {
    return airRecords_.emplace_back(BBRECORD_AIR{type, target});
}

BBRECORD& AIControlerData::copyRecordToList(const BBRECORD& record) {
    records_.push_back(record);
    updateRecord_CommandAndListIndex();
    return currentRecord();
}

void AIControlerData::updateRecord_CommandAndListIndex() {
    current_ = static_cast<int>(records_.size()) - 1;
    isRunning_ = true;
}

void AIControlerData::updateAirRecord_CommandAndListIndex() {
    current_ = static_cast<int>(airRecords_.size()) - 1;
    isRunning_ = true;
}

// --- Reading records ---

AIControlerData::Type AIControlerData::getCurrentType() const {
    // Index 0 is answered without touching a list, so a brain that has no records yet reads as
    // waiting too.
    if (checkRecordIsInvalid()) return Type::Wait;
    return records_.empty() ? airRecords_[current_].type : records_[current_].type;
}

int AIControlerData::checkWeight() const {
    if (records_.empty()) return -1;
    return static_cast<int>(std::ranges::max_element(records_, {}, &BBRECORD::type) - records_.begin());
}

bool AIControlerData::checkAirRecordIsInvalid() {
    // A single entry is just the wait record, so there is work only from the second entry on.
    if (airRecords_.size() > 1) return false;
    isRunning_ = false;
    return true;
}

bool AIControlerData::checkRecord(stCPoint cell) const {
    return !records_.empty() && getCurrentType() != Type::Wait && records_[current_].target == cell;
}

bool AIControlerData::checkRecordParent(stCPoint cell) const {
    return !records_.empty() && getCurrentType() != Type::Wait && records_[current_].goal == cell;
}

TileMapSprite* AIControlerData::checkSpriteIsInvalid(TileMapSprite* sprite) {
    if (!sprite) cleanupToWait();
    return sprite;
}

TileMapSprite* AIControlerData::checkAirSpriteIsInvalid(TileMapSprite* sprite) {
    if (!sprite) cleanupToAirWait();
    return sprite;
}

TileMapSprite* AIControlerData::getSpriteFromAstarM_N(stCPoint cell) {
    return checkSpriteIsInvalid(hub().getAICollision(cell.m, cell.n));
}

// --- Back to waiting ---

void AIControlerData::cheanupOtherData() {
    attackTarget_ = prey_ = nullptr;
    current_ = 0;
    isDefendingMove_ = isRunning_ = false;
}

void AIControlerData::cheanupRecordData() {
    // Calling resize(1) on an empty list would append a blank record, and an air brain would from
    // then on pass for a walking one.
    if (!records_.empty()) records_.resize(1);
}

void AIControlerData::cheanupAirRecordData() {
    if (!airRecords_.empty()) airRecords_.resize(1);
}

void AIControlerData::cleanupToWait() {
    cheanupRecordData();
    cheanupOtherData();
}

void AIControlerData::cleanupToAirWait() {
    cheanupAirRecordData();
    cheanupOtherData();
}

// Leaves current_ pointing at the erased place, so the caller must reset it, as changeToWait does;
// at index 0 this would erase the wait record.
void AIControlerData::cleanupCurrentRecord() { records_.erase(records_.begin() + current_); }

void AIControlerData::changeToWait() {
    // An index past the end cuts the list back to the wait record. Otherwise just one entry goes:
    // with three records and current_ at 2, entries 0 and 1 stay and current_ returns to 0.
    if (current_ >= std::ssize(records_)) return cleanupToWait();
    if (!checkRecordIsInvalid()) cleanupCurrentRecord();
    cheanupOtherData();
}

void AIControlerData::cleanDeadData() {
    records_.clear();
    airRecords_.clear();
    cheanupOtherData();
}

void AIControlerData::cleanData() {
    self_ = nullptr;
    cleanDeadData();
    delay = {};
}

void AIControlerData::updateAttackStatus() {
    if (!self_) return;
    // Has to come before the cleanup, which clears attackTarget_.
    if (attackTarget_) model()->SetMoveSubSprite(nullptr);
    records_.empty() ? cleanupToAirWait() : cleanupToWait();
    self_->setTarget(nullptr);
    // A new Delay also sets the counter back to 0, so a bomber's limit of 3 is up at the third
    // tick.
    delay = {.limit = getSpriteModelName() == "bomber" ? kBomberDelay : AIBlackBoard::getRandTime()};
}
