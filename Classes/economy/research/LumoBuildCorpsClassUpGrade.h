/*
 * Ties the shared unit card to the troops and the barracks: the base template holds all the
 * behaviour and reads these constants through its Panel parameter.
 */
#pragma once

#include "economy/research/UnitClassPanel.h"

class LumoBuildCorpsClassUpGrade;
struct LumoBuildCorpsClassUpGradeLoader : LumoBuildLoaderInterface<LumoBuildCorpsClassUpGrade> {};

/// The card of a troop, from the barracks or the laboratory.
class LumoBuildCorpsClassUpGrade : public UnitClassPanel<LumoBuildCorpsClassUpGrade, LumoBuildCorpsClassUpGradeLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCorpsClassUpGrade";
    static constexpr const UnitFamily* kFamily = &kTroopKinds;
    // Called with true when Return brings the opener back, and with false when both close.
    static constexpr auto kRemove = &LumoBuildLayer::removeCorpsInfoLayer;
    static constexpr auto kShowProducer = &LumoBuildLayer::showBarracks;
    static constexpr auto kRemoveProducer = &LumoBuildLayer::removeBarracksLayer;
};
