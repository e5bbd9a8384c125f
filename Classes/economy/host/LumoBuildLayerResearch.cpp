/*
 * Opens the laboratory's picker, the level panels of troops and spells, and the progress panel of
 * the research that runs in the selected building. The picker can be hidden and shown again
 * without being rebuilt. Both level panels close through closeUnitCard, which decides whether the
 * game resumes.
 */
#include "economy/host/LumoBuildLayer.h"

#include "data/DataManager.h"
#include "economy/research/BuildSelectUpgrade.h"
#include "economy/research/LumoBuildCorpsClassUpGrade.h"
#include "economy/research/LumoBuildCorpsUpGradeIng.h"
#include "economy/research/LumoBuildPotionsClassUpGrade.h"
#include "economy/research/LumoBuildPotionsUpGradeIng.h"

using namespace engine;

namespace {

template <class Panel>
Node* readProgress(const char* layout) {
    // Turns the name of the running research into its index within the panel's family. The
    // building is not checked here, so callers must have made sure that one is selected.
    return Panel::runThisNode(layout, Panel::kFamily->indexOf(tileMapSprite->getLvUpArmyAndMagic_Name()));
}

}  // namespace

void LumoBuildLayer::addSelectUpgradeLayer() { open(create<BuildSelectUpgrade>(), kLaboratory, Pop::Yes); }

void LumoBuildLayer::removeSelectUpgradeLayer() {
    // Clears the hub's touched sprite only; tileMapSprite keeps its building.
    hub().setTouchSprite(nullptr);
    close(kLaboratory);
}

void LumoBuildLayer::setSelectUpgradeHide() { setPopupActive(kLaboratory, false); }

void LumoBuildLayer::showSelectUpgrade() { setPopupActive(kLaboratory, true); }

void LumoBuildLayer::addCorpsInfoLayer(int troop, bool info) {
    open(LumoBuildCorpsClassUpGrade::runThisNode("lmbBuildupgrade/Ui_CorpsClassUpGrade.lmbi", troop, info),
         kTroopLevelUp, Pop::Yes);
}

void LumoBuildLayer::removeCorpsInfoLayer(bool keepPaused) { closeUnitCard(kTroopLevelUp, keepPaused); }

void LumoBuildLayer::addMagicUpGrade(int spell, bool info) {
    open(LumoBuildPotionsClassUpGrade::runThisNode("lmbBuildupgrade/Ui_PotionsClassUpGrade.lmbi", spell, info),
         kSpellLevelUp, Pop::Yes);
}

void LumoBuildLayer::removeMagicUpGrade(bool keepPaused) { closeUnitCard(kSpellLevelUp, keepPaused); }

// An open shortfall dialog has the same effect as keepPaused: the panel goes, but no resume is
// tried.
void LumoBuildLayer::closeUnitCard(int tag, bool keepPaused) {
    // With a live map under the shortfall dialog, a second research could be started and then overwritten.
    keepPaused || popup(kShortfall) ? discard(tag) : close(tag);
}

void LumoBuildLayer::addQuickFinshLayer() {
    // Also guards readProgress, which needs a selected building with research under way.
    if (!tileMapSprite || !tileMapSprite->isLvUping()) return;
    // Whatever is not of the troop category is treated as a spell, and the name is then looked up
    // in that family.
    const bool troop = tileMapSprite->getLvUpArmyAndMagic_Type() == kTroopKinds.category;
    open(troop ? readProgress<LumoBuildCorpsUpGradeIng>("lmbBuildupgrade/Ui_CorpsUpGradeIng.lmbi")
               : readProgress<LumoBuildPotionsUpGradeIng>("lmbBuildupgrade/Ui_PotionsUpGradeIng.lmbi"),
         kResearchInProgress, Pop::Yes);
}

void LumoBuildLayer::removeQuickFinshLayer() { close(kResearchInProgress); }
