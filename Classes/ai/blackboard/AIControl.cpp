/*
 * Marks the brain as running and hands the record at the given index back to it, where its type
 * selects the method that acts.
 */
#include "ai/blackboard/AIControl.h"

#include "ai/blackboard/AIControlerData.h"

void AIControl::runActions(AIControlerData* brain, int index) const {
    if (index < 0) return;
    brain->setIsRunCommand(true);
    distribute(brain, brain->getRecordWithIndex(index));
}

void AIControl::distribute(AIControlerData* brain, BBRECORD& record) const {
    if (record.type == ENUM_BBRECORD_TYPE::Move) {
        brain->moveWithRecord(record);
    } else if (record.type == ENUM_BBRECORD_TYPE::Attack) {
        // A unit the brain is fighting takes precedence over the record's own target.
        TileMapSprite* defender = brain->getAttackTarget();
        defender ? brain->attackWithSprite(defender) : brain->attackWithRecord(record);
    }
}
