#pragma once

class AIControlerData;

/// The gate in front of a brain's decisions. Asked on every tick, it counts down the brain's delay and notices an
/// attacker that has been pushed out of range. Each check is true when the brain has decided on something.
class AIPerceive {
public:
    /// Whether a unit is to decide now. One that finds nothing to do is let through again on every tick.
    bool checkRunCommand(AIControlerData* brain) const;

    bool checkStatus(AIControlerData* brain) const;
    bool checkAirShipStatus(AIControlerData* brain) const;
    bool checkDoctorStatus(AIControlerData* brain) const;
    bool checkDefenseArmyStatus(AIControlerData* brain) const;
    /// Defences have a gate of their own, which stays shut while a spell holds them.
    bool checkDefenseStatus(AIControlerData* brain) const;
};
