/*
 * Carries a map object from placement through building and upgrading to a finished level.
 * checkResource gates the confirm button and either starts the build itself or hands the price to
 * spending(); an item from the inventory then waits for the server's reply before its construction
 * begins. Building and upgrading both pass a countdown to startWorkerJob, and each way of
 * finishing, the quick one included, ends in raiseLevel. The touched sprite and the two inventory
 * flags live in the shared hub, so every path that settles a placement has to reset them.
 */
#include "actions/Actions.h"
#include "core/Log.h"
#include "dialog/CMyMessageBox.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "scene/Sprite.h"
#include "sprite/BuildingRequests.h"
#include "sprite/MapMenu.h"
#include "sprite/SpriteBackGround.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

// The two buttons stand at 42 and -42, which puts them 84 apart.
constexpr float kButtonReach = 42;

/// The wall's "direct": which of its two upper neighbours are walls.
enum WallJoints { kNoJoint = 0, kJoinedAlongM = 15, kJoinedAlongN = 240 };

/// From a wall to the place of the next, which carries its line on.
Vec2 stepToNextWall(int joints) {
    // Any other value, such as 15 + 240 = 255 for both joints, takes the default and steps
    // straight sideways.
    switch (joints) {
        case kNoJoint: return tiles::offset(0, -1);
        case kJoinedAlongM: return tiles::offset(1, 0);
        case kJoinedAlongN: return tiles::offset(0, 1);
        default: return {tiles::kHalfWidth, 0};
    }
}

bool isFromInventory() { return hub().getIsPackageUseBuild() || hub().getIsPackageUseBuildDecor(); }

// The flags outlive the sprite; left set, the next ordinary placement would be sent to the server
// as an inventory use.
void endInventoryUse() {
    hub().setIsPackageUseBuild(false);
    hub().setIsPackageUseBuildDecor(false);
}

}  // namespace

// --- Placing ---

void TileMapSprite::readyBuilderBuild() {
    auto* confirm = ImageItem::create("Ui_Right_0.png", "Ui_Right_1.png", {this, &TileMapSprite::checkResource});
    auto* cancel = ImageItem::create("Ui_Wrong_0.png", "Ui_Wrong_1.png", {this, &TileMapSprite::cancelBuiderBuild});
    confirm->setX(kButtonReach);
    cancel->setX(-kButtonReach);
    addInfoNode(make<MapMenu>(std::vector<MenuItem*>{confirm, cancel}));
    // In the tutorial the player can only confirm, and a bouncing arrow points at the button.
    if (hub().getIstutoral()) {
        cancel->setEnabled(false);
        confirm->addAt(Sprite::create("jc_2.png"), {20, 100})
            ->runAction(act::forever(act::thereAndBack(act::moveBy(0.3f, {0, 30}))));
    }

    // The hub names this sprite before the previous one leaves, so the departing sprite is no
    // longer the touched one while leaveMap runs. A previous sprite that has already been built
    // stays where it is.
    TileMapSprite* previous = hub().getTouchSprite();
    hub().setTouchSprite(this);
    if (previous && previous->isBeingPlaced()) previous->leaveMap();
}

void TileMapSprite::cancelBuiderBuild() {
    infoNode_->removeAllChildren();
    endInventoryUse();
    hub().setTouchSprite(nullptr);
    leaveMap();
}

int TileMapSprite::nextLevelPrice() const {
    // With three houses in builderVector the price is read at index 2, so the vector must not be
    // empty here.
    const Json& price = getSpriteNextLvDataFromUserData("build_cost");
    // Each worker's house has a price of its own; this one is counted already.
    return (model_->type() == "worker" ? price[static_cast<int>(hub().builderVector.size()) - 1] : price).asInt();
}

void TileMapSprite::checkResource() {
    // The button still takes touches under the shop, which covers the whole map.
    if (panelHost().popup(LumoBuildLayer::kShop)) return;
    // The buttons stay on a collision, so the press simply has no effect. A sprite without a plate
    // passes.
    if (plate_ && plate_->getState() == PlateState::Collision) return;
    // Only an inventory decoration skips the cost call; an inventory building still goes through
    // it.
    if (hub().getIsPackageUseBuildDecor()) return startBuilderBuild();
    spending().executeCostResource(nextLevelPrice(), hub().getCostType(model_->type(), model_->name()), this,
                                   NorlmalResourceFunction::Build);
}

void TileMapSprite::startBuilderBuild() {
    const bool inTutorial = hub().getIstutoral();
    if (inTutorial) tutorial().advanceWith(this);
    infoNode_->removeAllChildren();
    addMapData();
    model_->builder_saveXY();
    hub().playEffect("building_begin");
    hub().setTouchSprite(nullptr);

    // The server must agree before an inventory item is built, so the countdown waits for
    // callback_package_use, and the return keeps the ordinary placement from being reported as
    // well. The flags stay set because the reply handler reads them.
    if (!inTutorial && isFromInventory()) {
        const Tile corner = model_->builder_clacMN();
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_USE>({this, &TileMapSprite::callback_package_use},
                                                                  corner.m, corner.n, model_->type(), model_->name());
        return;
    }
    if (!inTutorial) report<HTTP_SEND_BUILDER_PLACE>(model_->name(), model_->type());
    startConstruction();
}

void TileMapSprite::startConstruction() {
    // A build time of zero finishes the object within this call, before it is reordered.
    startTimer_BuilderCompleted(buildTime());
    reorder();
}

void TileMapSprite::callback_package_use(const Json& reply) {
    if (isAccepted(reply)) {
        startConstruction();
        endInventoryUse();
        return;
    }
    // The flags are still needed after the sprite has gone: they choose the knapsack's page and
    // are cleared only when the message is confirmed. callback_confirm is passed without an
    // object, so it does not depend on this sprite.
    hub().setTouchSprite(nullptr);
    leaveMap();
    if (hub().getIsPackageUseBuildDecor()) hub().setPackageType("decor");
    if (hub().getIsPackageUseBuild()) hub().setPackageType("build");
    CMyMessageBox::show(CMyMessageBox::kOk, replyMessage(reply), "", &TileMapSprite::callback_confirm);
}

void TileMapSprite::callback_confirm() {
    panelHost().addKnapsackLayer();
    endInventoryUse();
}

// --- Building ---

void TileMapSprite::startTimer_BuilderCompleted(float remaining) {
    // A job with no time left finishes at once and never occupies a worker.
    if (remaining <= 0) return onCallback_BuildCompleted();
    startWorkerJob(WorkerCommand::Build, buildTime(), remaining, {this, &TileMapSprite::onCallback_BuildCompleted});
}

void TileMapSprite::onCallback_BuildCompleted() {
    raiseLevel();
    // raiseLevel has already run, so level 1 means a wall that has just been built for the first
    // time.
    if (model_->name() == "wall" && model_->level() == 1) offerNextWall();
    if (model_->name() == "hero_altar") HeroDateManager::getInstance()->setIsHeveHeroAltar(true);
    if (!hub().getIstutoral()) report<HTTP_SEND_BUILDER_PLACE_DONE>();
}

void TileMapSprite::offerNextWall() {
    const SpriteModel* base = hub().getSpriteModel_base();
    if (!base) return;
    const Json& allowance = base->getJSONNode()[std::to_string(base->level())]["can_place"]["wall"]["wall"];
    // With an allowance of 25, a wallVector of 24 still brings an offer and one of 25 does not.
    if (std::ssize(hub().wallVector) >= allowance.asInt()) return;
    hub().getMap_layer()->Build_Wall(position() + stepToNextWall(model_->getPropertyForInt("direct")));
}

/// What every way of finishing has in common.
void TileMapSprite::raiseLevel() {
    deselect();
    // The level and state change before the calls below read them: addExtEffect chooses by level,
    // and updateWorkState shows a badge only in the normal state.
    model_->setProperty("lv", model_->level() + 1);
    setState("normal");
    removeUpgradeTimer();
    updateGainTime(hub().getServerTime());
    addExtEffect();
    // Only the first level brings a worker; later levels of the house add none.
    if (model_->name() == "builder" && model_->level() == 1) hub().addWoker({.house = this});
    UpdateHeroAlterLevel();
    upgradeAnim();
    updateWorkState(true);
}

// --- Upgrading ---

void TileMapSprite::startBuilderUpgrade() {
    const bool inTutorial = hub().getIstutoral();
    if (inTutorial) tutorial().advanceWith(this);
    hub().playEffect("building_begin");
    infoNode_->removeAllChildren();
    if (!inTutorial) report<HTTP_SEND_BUILDER_LEVEL_UP>();
    hub().playEffect("building_explosion");
    // A ruin's clock has not been set yet.
    if (isProducer() && model_->state() == "normal") collect();
    startTimer_UpgradeCompleted(buildTime());
}

void TileMapSprite::startTimer_UpgradeCompleted(float remaining) {
    if (remaining <= 0) return onCallback_UpgradeCompleted();
    startWorkerJob(WorkerCommand::Build, buildTime(), remaining, {this, &TileMapSprite::onCallback_UpgradeCompleted});
    updateWorkState(false);
    // The rifleman comes back through addExtEffect when the work is finished or cancelled.
    removeRifleman();
}

void TileMapSprite::onCallback_UpgradeCompleted() {
    report<HTTP_SEND_BUILDER_LEVEL_UP_DONE>();
    raiseLevel();
}

// --- Ending early ---

void TileMapSprite::quickDoneBuilder() {
    if (!verify(model_->state() == "building")) return;
    raiseLevel();
    if (!hub().getIstutoral()) return report<HTTP_SEND_BUILDER_QUICK_DONE>();

    // raiseLevel has just set the gain time to now, so the head start must be applied after it.
    if (model_->name() == "oil_field") updateGainTime(hub().getServerTime() - GameScript::kHeadStart);
    tutorial().advanceWith(this);
    hub().setTouchSprite(nullptr);
}

void TileMapSprite::cancelBuilderBuildOrUpgrade() {
    // The work may have ended while the player was being asked.
    if (model_->state() != "building") return;
    getbackResource();
    // Finished work frees its worker in upgradeAnim, which a cancelled job never reaches.
    hub().releaseWorker(this);
    report<HTTP_SEND_BUILDER_CANCEL>();

    // Level 0 was never completed and leaves the map; a cancelled upgrade falls back to the level
    // it had.
    if (model_->level() == 0) {
        hub().setTouchSprite(nullptr);
        return leaveMap();
    }
    setState("normal");
    // Production starts counting afresh, so the time spent under construction yields nothing.
    updateGainTime(hub().getServerTime());
    addExtEffect();
    removeUpgradeTimer();
}
