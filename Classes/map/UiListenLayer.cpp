/*
 * Ties the action ring and the HUD to two hub notifications. "builder_menu" brings the building to
 * open the ring for, or nothing, which closes it; "update_user_data" refreshes the player's
 * figures. shownFor_ remembers whose ring is up, so a repeated message for the same building does
 * nothing.
 */
#include "map/UiListenLayer.h"

#include "building/BuildHandleLayer.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

bool UiListenLayer::init() {
    actionRing_ = addChild(BuildHandleLayer::create());
    hub().registerNotification({this, &UiListenLayer::getBuildMsg}, "builder_menu");
    hub().registerNotification({this, &UiListenLayer::updateUseInfo}, "update_user_data");
    return true;
}

void UiListenLayer::getBuildMsg(Object* payload) {
    TileMapSprite* building = payload ? DataManager::builderMenuTarget(payload) : nullptr;
    tileMapSprite = building;
    if (building && building == shownFor_) return;
    building ? openRing(building) : closeRing();
    if (building || hub().getIstutoral()) panelHost().tidyHud();
}

void UiListenLayer::openRing(TileMapSprite* building) {
    actionRing_->setMenuObject(building);
    // A ring already up for another building is reset, not created a second time.
    actionRing_->isMenuShown() ? actionRing_->resetMenu() : actionRing_->creatMenu();
    shownFor_ = building;
}

void UiListenLayer::closeRing() {
    // A new building has no ring, and no place to go back to.
    const TileMapSprite* selected = hub().getTouchSprite();
    // Stands before the early return below, so the selection ends even when no ring is up.
    if (selected && !selected->isBeingPlaced()) hub().setTouchSprite(nullptr);
    if (!actionRing_->isMenuShown()) return;

    actionRing_->closeMenu();
    shownFor_ = nullptr;
}

void UiListenLayer::updateUseInfo() { panelHost().UpdatePlayInfo(); }
