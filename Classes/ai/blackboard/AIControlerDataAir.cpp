// The attacker's airships, airplanes and medical balloons, which fly straight after what they have chosen.
#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AIControlerData.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

namespace {
// In ticks; at 50 a second this is 0.4 seconds.
constexpr int kRestAfterCure = 20;
}

void AIControlerData::startAirRecord(Type type, TileMapSprite* target) {
    makeRecordForAir(type, target);
    updateAirRecord_CommandAndListIndex();
    joinAttackersOf(target);
}

bool AIControlerData::follow(TileMapSprite* target, void (AIControlerData::*onArrival)()) {
    if (isStopped()) return false;
    self_->sprite_move_to(target, range(), {this, onArrival});
    return true;
}

// --- Airships and airplanes ---

bool AIControlerData::checkAirShipStatus() { return getCurrentType() == Type::Wait && checkForAirShipWaitStatus(); }

bool AIControlerData::checkForAirShipWaitStatus() {
    TileMapSprite* target = checkAirPlaneAttackDefence();
    if (!target) target = getSubjectForAirPlane();
    if (!checkAirSpriteIsInvalid(target)) return false;

    // The record must exist before AirShipAttack runs, here or on arrival: without it
    // arriveForAirAttack would find current_ at 0 and send the brain back to waiting.
    startAirRecord(Type::Move, target);
    // A target exactly at range is still flown to: with a range of 100, a distance of 99 attacks
    // at once and 100 does not.
    if (distanceTo(target) < range()) {
        AirShipAttack();
        return true;
    }
    lockFirstTarget(target);
    return follow(target, &AIControlerData::AirShipAttack);
}

TileMapSprite* AIControlerData::checkAirPlaneAttackDefence() const {
    // Only the nearest unit is put to inSight; when it fails there, no farther one is tried.
    return getSpriteModelName() == "airplane" ? inSight(nearestAmong(hub().clanArmySpriteVector)) : nullptr;
}

TileMapSprite* AIControlerData::getSubjectForAirPlane() const {
    const SpriteList& buildings = hub().buildingVector;
    if (buildings.empty()) {
        AIBlackBoard::getInstance()->closeTimer();
        return nullptr;
    }
    // A preferred building wins at whatever distance; the nearest of all counts just when no
    // preferred one is found.
    TileMapSprite* preferred =
        nearestAmong(buildings, [this](const TileMapSprite* building) { return isOfPreferredType(building); });
    return preferred ? preferred : nearestAmong(buildings);
}

TileMapSprite* AIControlerData::arriveForAirAttack() {
    // The record may have been dropped or the target may have gone during the flight, so both are
    // checked again on arrival.
    const bool hasOrder = current_ > 0 && current_ < std::ssize(airRecords_);
    TileMapSprite* target = checkAirSpriteIsInvalid(hasOrder ? airRecords_[current_].target.get() : nullptr);
    if (!target) return nullptr;
    if (getSpriteModelName() == "airplane") setAttackDirect(target->position());
    airRecords_[current_].type = Type::Attack;
    return target;
}

void AIControlerData::AirShipAttack() {
    TileMapSprite* target = arriveForAirAttack();
    if (!target) return;
    lockFirstTarget(target);
    attackWithSprite(target);
}

// --- Medical balloons ---

bool AIControlerData::checkDoctorStatus() { return getCurrentType() == Type::Wait && checkForDoctorWaitStatus(); }

bool AIControlerData::checkForDoctorWaitStatus() {
    if (hub().groundArmySpriteVector.empty()) return false;
    TileMapSprite* patient = nearestAmong(hub().groundArmySpriteVector, isWounded);
    if (!patient) {
        isRunning_ = false;
        return false;
    }
    // Unlike the airship's test, this one counts a patient exactly at the limit as in reach.
    const bool isInRange = distanceTo(patient) <= model()->getDoctorAttackArea();
    startAirRecord(isInRange ? Type::Attack : Type::Move, patient);
    if (!isInRange) return follow(patient, &AIControlerData::DoctorAction);
    DoctorAction();
    return true;
}

void AIControlerData::DoctorAction() {
    if (checkAirRecordIsInvalid()) return;
    BBRECORD_AIR& record = airRecords_[current_];
    // Stands before the type is changed, because with current_ at 0 the record is the wait record,
    // which has no target and must stay a wait.
    if (!record.target || hub().armySpriteVector.empty()) return cleanupToAirWait();
    record.type = Type::Attack;
    if (!isStopped()) self_->cure(record.target);
}

// Looks the curer up in the list of its own side, so it does not matter which brain receives the
// call; without a match nothing changes.
void AIControlerData::cureOver(TileMapSprite* curer) {
    const AIBlackBoard* blackboard = AIBlackBoard::getInstance();
    const bool defends = curer->getSpriteModel()->getPropertyForStr("isclan") == "yes";
    if (defends && curer->getSpriteModelName() != "medicalballoon") return;
    for (AIControlerData* brain : defends ? blackboard->getDefenceArmyArray() : blackboard->getAiDoctorArray())
        if (brain->self_ == curer) brain->resetDoctorDelayTime();
}

void AIControlerData::resetDoctorDelayTime() {
    // The fresh Delay counts from 0, and the cleanup drops the finished cure so that the brain can
    // choose a patient anew.
    delay = {.limit = kRestAfterCure};
    cleanupToAirWait();
}
