/*
 * Builds the popup for the selected building once, in the constructor, and then only reacts to
 * touches. The frame comes first because the later parts are placed on panel_. The upgrade button
 * is handled by the layer's own touch methods: a press shrinks it, and a release on it closes the
 * popup and passes the price to the spending gate. A null upgradeButton_ means that there is
 * nothing to press, and the touch methods rely on that.
 */
#include "building/DelegatLayer.h"

#include "Engine.h"
#include "building/BuildingPortraits.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/Price.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

/// Behind the close button and the list.
constexpr int kTouchPriority = 1;
constexpr int kPortraitZ = 1, kTimeZ = 10;
constexpr float kPressedScale = 0.9f;

}  // namespace

DelegatLayer::DelegatLayer(bool isInfo)
    : isInfo_(isInfo),
      building_(tileMapSprite.get()),
      signIndex_(building_->getSpriteDataFromUserData("sign").asInt()) {
    const std::string& name = building_->getSpriteModelName();
    // Info mode treats level 0 as level 1, so that a portrait and figures exist for it. Upgrade
    // mode keeps the 0, because it adds one itself: from level 0 it shows the portrait of level 1.
    const int level = std::max(building_->getSpriteModel()->level(), isInfo ? 1 : 0);

    buildFrame();
    const std::string portrait = buildingPortrait(name, isInfo ? level : level + 1);
    if (!portrait.empty()) addPicture(panel_, portrait, 0.18f, 0.69f, kPortraitZ);
    if (!isInfo) {
        showUpgradeTime();
        addUpgradeButton();
    }
    // Scenery gets its bare name as title, with neither a level nor stat bars.
    building_->isScenery() ? showTitle(getDataName(signIndex_)) : initUpLayer(name, level);
    initDownLayer(name);
    listenForTouches(kTouchPriority, Swallow::Yes);
}

void DelegatLayer::buildFrame() {
    panel_ = addPicture(this, "background_1.png", 0.5f, 0.5f);
    addPicture(panel_, "Public_pictures/menu_background_0.png", 0.5f, 0.92f);
    addPicture(panel_, "background_0.png", 0.5f, 0.27f);
    addPicture(panel_, "stars.png", 0.185f, 0.69f);
    addButton(panel_, "button_exit_0.png", "button_exit_1.png", 0.93f, 0.91f, {this, &DelegatLayer::callBackTouched});
}

void DelegatLayer::showTitle(const std::string& title) {
    place(panel_, getLable(title, 35), 0.5f, 0.92f)->setOutline(kTextRim);
}

void DelegatLayer::showUpgradeTime() {
    // A time of 0 is written as "None" instead of being formatted.
    const float seconds = building_->getSpriteNextLvDataFromUserData("build_time").asFloat();
    addPicture(panel_, "upgradetime.png", 0.17f, 0.53f, kTimeZ);
    place(panel_, getNumberLable("time"), 0.173f, 0.545f, kTimeZ);
    place(panel_, getNumberLable(seconds == 0 ? "None" : getTimeString(seconds)), 0.17f, 0.51f, kTimeZ);
}

// The amount belongs to the next level, the currency to the building's kind. Any resource other
// than "iron" is paid in oil.
Price DelegatLayer::upgradePrice() const {
    const bool iron = building_->getSpriteDataFromUserData("build_resource").asString() == "iron";
    return {building_->getSpriteNextLvDataFromUserData("build_cost").asInt(),
            iron ? ResourceType::Iron : ResourceType::Oil};
}

void DelegatLayer::addUpgradeButton() {
    upgradeButton_ = addPicture(panel_, "button_Upgrade_0.png", 0.5f, 0.14f);

    const Price price = upgradePrice();
    Label* cost = place(upgradeButton_, getPandelLable(std::to_string(price.amount)), 0.7f, 0.48f);
    cost->setAnchor({1, 0.5f});
    if (isSmallScreen()) cost->setScale(1 / hub().getAndroidscaleX(), 1 / hub().getAndroidscaleY());
    // Red is only a hint: the button still works, and the spending call in touchEnded deals with
    // the shortfall.
    if (!price.isAffordable()) cost->setColor(kRed);
    addPicture(upgradeButton_, price.icon(), 0.81f, 0.514f)->setScale(0.7f);

    // The main base is exempt, since its own level is the one that the others are measured
    // against.
    const int neededBaseLevel = building_->getSpriteNextLvDataFromUserData("base_level").asInt();
    if (building_->getSpriteModelName() != "base" && hub().getBaseLv() < neededBaseLevel)
        refuseUpgrade(neededBaseLevel);
}

// The greyed picture stays on the panel, but clearing the pointer takes the button out of touch
// handling. Whatever needs the picture, such as the cost label, must therefore be added before
// this call.
void DelegatLayer::refuseUpgrade(int neededBaseLevel) {
    upgradeButton_->setColor(kDisabledTint);
    upgradeButton_ = nullptr;

    const Sprite* note = addPicture(panel_, "note.png", 0.5f, 0.153f);
    const Size box(0.8f * note->width(), 0.75f * note->height());
    place(panel_, create_auto(baseLevelNotice(neededBaseLevel), isSmallScreen() ? 22 * 0.6f : 22, box), 0.99f, 0.12f);
}

void DelegatLayer::setPressed(bool pressed) {
    buttonPressed_ = pressed;
    if (upgradeButton_) upgradeButton_->setScale(pressed ? kPressedScale : 1);
}

// Claims the touch even when it misses the button, so that nothing beneath the popup receives it.
bool DelegatLayer::touchBegan(const Touch& touch) {
    setPressed(upgradeButton_ && isOnUnscaled(*upgradeButton_, touch));
    return true;
}

void DelegatLayer::touchMoved(const Touch& touch) {
    // Sliding off ends the press for good; sliding back does not renew it. buttonPressed_ is true
    // only while upgradeButton_ is set, so the pointer needs no test of its own.
    if (buttonPressed_ && !isOnUnscaled(*upgradeButton_, touch)) setPressed(false);
}

void DelegatLayer::touchEnded(const Touch& touch) {
    // Must be worked out before setPressed(false) clears the flag it reads.
    const bool tapped = buttonPressed_ && isOnUnscaled(*upgradeButton_, touch);
    setPressed(false);
    if (!tapped) return;

    panelHost().removeDelegateLayer();
    const Price price = upgradePrice();
    spending().executeCostResource(price.amount, price.currency, building_, NorlmalResourceFunction::Upgrade);
}

void DelegatLayer::callBackTouched() {
    // While a tutorial script runs, the close button does nothing, so the popup and the selection
    // that the script may depend on stay.
    if (tutorial().isScriptRunning) return;

    panelHost().removeDelegateLayer();
    hub().setTouchSprite(nullptr);
    tileMapSprite = nullptr;
}
