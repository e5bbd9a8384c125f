#include "economy/host/LumoBuildLayer.h"

#include <algorithm>
#include <span>

#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// 0 for a name that is not there.
int indexOf(const std::string& name, std::span<const char* const> codes) {
    const auto found = std::find(codes.begin(), codes.end(), name);
    return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
}

}  // namespace

void LumoBuildLayer::addSelectUpgradeLayer() {
    open(nullptr, kLaboratory, Pop::Yes);  // TODO(BuildSelectUpgrade): create<BuildSelectUpgrade>()
    setPopupActive(kLaboratory, true);
}

void LumoBuildLayer::removeSelectUpgradeLayer() {
    hub().setTouchSprite(nullptr);
    close(kLaboratory);
}

void LumoBuildLayer::setSelectUpgradeHide() { setPopupActive(kLaboratory, false); }

void LumoBuildLayer::showSelectUpgrade() { setPopupActive(kLaboratory, true); }

void LumoBuildLayer::addCorpsInfoLayer([[maybe_unused]] int troop, [[maybe_unused]] bool info) {
    // TODO(LumoBuildCorpsClassUpGrade): runThisNode("lmbBuildupgrade/Ui_CorpsClassUpGrade.lmbi"), with update(troop,
    // info)
    open(nullptr, kTroopLevelUp, Pop::Yes);
}

void LumoBuildLayer::removeCorpsInfoLayer(bool keepPaused) {
    keepPaused ? discard(kTroopLevelUp) : close(kTroopLevelUp);
}

void LumoBuildLayer::addMagicUpGrade([[maybe_unused]] int spell, [[maybe_unused]] bool info) {
    // TODO(LumoBuildPotionsClassUpGrade): runThisNode("lmbBuildupgrade/Ui_PotionsClassUpGrade.lmbi"), with
    // update(spell, info)
    open(nullptr, kSpellLevelUp, Pop::Yes);
}

void LumoBuildLayer::removeMagicUpGrade(bool keepPaused) { keepPaused ? discard(kSpellLevelUp) : close(kSpellLevelUp); }

void LumoBuildLayer::addQuickFinshLayer() {
    if (!tileMapSprite) return;
    const std::string name = tileMapSprite->getLvUpArmyAndMagic_Name();
    if (tileMapSprite->getLvUpArmyAndMagic_Type() == "soldiers") {
        [[maybe_unused]] const int troop = indexOf(name, GameConstants::TroopCodes);
        // TODO(LumoBuildCorpsUpGradeIng): runThisNode("lmbBuildupgrade/Ui_CorpsUpGradeIng.lmbi", troop)
        open(nullptr, kResearchInProgress, Pop::Yes);
    } else {
        [[maybe_unused]] const int spell = indexOf(name, GameConstants::SpellCodes);
        // TODO(LumoBuildPotionsUpGradeIng): runThisNode("lmbBuildupgrade/Ui_PotionsUpGradeIng.lmbi", spell)
        open(nullptr, kResearchInProgress, Pop::Yes);
    }
}

void LumoBuildLayer::removeQuickFinshLayer() { close(kResearchInProgress); }
