/*
 * Opens and closes the popups that work on the selected building, which the global tileMapSprite
 * points to. The barracks and the spell factory can also be hidden and shown again while they stay
 * in the container.
 */
#include "economy/host/LumoBuildLayer.h"

#include "building/BuildBarracksLayer.h"
#include "building/BuildSpecialHouse.h"
#include "building/DelegatLayer.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// With no building selected this is null, and open() then neither pauses the game nor adds a
// popup.
Node* makeBuildingPopup(bool info) { return tileMapSprite ? make<DelegatLayer>(info) : nullptr; }

void clearTrainingListener() {
    if (tileMapSprite) tileMapSprite->setTrainingListener({});
}

}  // namespace

void LumoBuildLayer::addDelegateLayer(bool info) { open(makeBuildingPopup(info), kBuildingPopup, Pop::Yes); }

void LumoBuildLayer::removeDelegateLayer() { closeAll(); }

void LumoBuildLayer::addInfoLayer() { open(makeBuildingPopup(true), kInfoPopup, Pop::Yes); }

void LumoBuildLayer::removeInfoLayer() { close(kInfoPopup); }

void LumoBuildLayer::addUpgradeLayer() { open(makeBuildingPopup(false), kInfoPopup, Pop::Yes); }

void LumoBuildLayer::removeUpgradeLayer() {
    // Unlike closing the info popup, this also ends the selection, so no building popup opens
    // until tileMapSprite is set again.
    tileMapSprite = nullptr;
    hub().setTouchSprite(nullptr);
    closeAll();
}

void LumoBuildLayer::addBarracksLayer() {
    // Cleared before the panel is created, so that a listener set during its creation is not
    // wiped.
    clearTrainingListener();
    open(create<BuildBarracksLayer>(), kBarracks, Pop::Yes);
}

void LumoBuildLayer::removeBarracksLayer() {
    clearTrainingListener();
    closeAll();
}

void LumoBuildLayer::setBarracksHide() { setPopupActive(kBarracks, false); }

void LumoBuildLayer::showBarracks() {
    // Another panel that closed while this one was hidden may have resumed the game, so the pause
    // is made again.
    paushGameTouch();
    setPopupActive(kBarracks, true);
}

void LumoBuildLayer::addSkillLayer() {
    clearTrainingListener();
    open(create<BuildSpecialHouse>(), kSpellFactory, Pop::Yes);
}

void LumoBuildLayer::removeSkillLayer() { closeAll(); }

void LumoBuildLayer::setSkillLayerHide() { setPopupActive(kSpellFactory, false); }

void LumoBuildLayer::showSkillLayer() {
    paushGameTouch();
    setPopupActive(kSpellFactory, true);
}
