/*
 * Ties the shared unit card to the spells and to the host's skill layer, with all the behaviour in
 * the base template.
 */
#pragma once

#include "economy/research/UnitClassPanel.h"

class LumoBuildPotionsClassUpGrade;
struct LumoBuildPotionsClassUpGradeLoader : LumoBuildLoaderInterface<LumoBuildPotionsClassUpGrade> {};

/// The card of a spell, from the spell factory or the laboratory.
class LumoBuildPotionsClassUpGrade
    : public UnitClassPanel<LumoBuildPotionsClassUpGrade, LumoBuildPotionsClassUpGradeLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildPotionsClassUpGrade";
    static constexpr const UnitFamily* kFamily = &kSpellKinds;
    static constexpr auto kRemove = &LumoBuildLayer::removeMagicUpGrade;
    // Used only when the card was opened for information; otherwise Return shows the laboratory's
    // picker.
    static constexpr auto kShowProducer = &LumoBuildLayer::showSkillLayer;
    static constexpr auto kRemoveProducer = &LumoBuildLayer::removeSkillLayer;
};
