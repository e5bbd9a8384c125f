/*
 * Lets a brain decide only while no command is running and its delay has run out. The unit checks
 * ask checkRunCommand() first, and a false answer keeps the decision from being called. During an
 * attack the same gate looks for the mark of a push out of range, calls the attack off and sets a
 * new delay.
 */
#include "ai/blackboard/AIPerceive.h"

#include "ai/blackboard/AIControlerData.h"
#include "sprite/TileMapSprite.h"

namespace {

/// The ticks after which one that has lost its range decides again.
constexpr int kPushedUnitDelay = 2, kPushedDefenceDelay = 5;

/// Calls the attack off if the attacker has been pushed out of range.
bool breakOffIfOutOfRange(AIControlerData& brain, int delay) {
    SpriteModel* model = brain.getSelf()->getSpriteModel();
    if (!model->getPropertyForBool("isOutOfAttackRand")) return false;
    // Cleared as soon as it is seen, so one push breaks off one attack.
    model->setProperty("isOutOfAttackRand", false);
    brain.updateAttackStatus();
    brain.delay.limit = delay;
    return true;
}

}  // namespace

bool AIPerceive::checkRunCommand(AIControlerData* brain) const {
    if (!brain->getSelf()) return false;
    if (!brain->getIsRunCommand()) return brain->delay.tick();
    // The result is not needed: the unit waits for a later tick either way.
    if (brain->getCurrentType() == ENUM_BBRECORD_TYPE::Attack) breakOffIfOutOfRange(*brain, kPushedUnitDelay);
    return false;
}

bool AIPerceive::checkStatus(AIControlerData* brain) const { return checkRunCommand(brain) && brain->checkStatus(); }

bool AIPerceive::checkAirShipStatus(AIControlerData* brain) const {
    return checkRunCommand(brain) && brain->checkAirShipStatus();
}

bool AIPerceive::checkDoctorStatus(AIControlerData* brain) const {
    return checkRunCommand(brain) && brain->checkDoctorStatus();
}

bool AIPerceive::checkDefenseArmyStatus(AIControlerData* brain) const {
    return checkRunCommand(brain) && brain->checkDefenseArmyStatus();
}

bool AIPerceive::checkDefenseStatus(AIControlerData* brain) const {
    if (!brain->getSelf() || brain->getSelf()->getSpriteModel()->isInvalid) return false;
    // Unlike a unit, a defence that has just broken off goes on to its delay in the same call.
    if (brain->getIsRunCommand() && !breakOffIfOutOfRange(*brain, kPushedDefenceDelay)) return false;
    return brain->delay.tick() && brain->checkDefenseStatus();
}
