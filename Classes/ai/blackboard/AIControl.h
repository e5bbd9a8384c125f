#pragma once

class AIControlerData;
struct BBRECORD;

/// Carries out the record that a walking attacker has decided on, as a walk or as an attack.
class AIControl {
public:
    void runActions(AIControlerData* brain, int index) const;
    void distribute(AIControlerData* brain, BBRECORD& record) const;
};
