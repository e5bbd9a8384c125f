/*
 * Ties the shared progress card to the troops; the base template does all the work and reads the
 * family from its Panel parameter.
 */
#pragma once

#include "economy/research/ResearchProgressPanel.h"

class LumoBuildCorpsUpGradeIng;
struct LumoBuildCorpsUpGradeIngLoader : LumoBuildLoaderInterface<LumoBuildCorpsUpGradeIng> {};

/// The card of a troop that is being researched.
class LumoBuildCorpsUpGradeIng
    : public ResearchProgressPanel<LumoBuildCorpsUpGradeIng, LumoBuildCorpsUpGradeIngLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCorpsUpGradeIng";
    static constexpr const UnitFamily* kFamily = &kTroopKinds;
};
