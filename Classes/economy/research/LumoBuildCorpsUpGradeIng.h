#pragma once

#include "economy/research/ResearchProgressPanel.h"

/// The card of a troop that is being researched.
class LumoBuildCorpsUpGradeIng : public ResearchProgressPanel<LumoBuildCorpsUpGradeIng> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCorpsUpGradeIng";
    static constexpr const UnitFamily* kFamily = &kTroopKinds;
};
