#include "ParticleSystemManager.h"
#include "building/SelectedBuilding.h"
#include "sprite/BuildingRequests.h"

using namespace engine;

namespace {
constexpr int kEffectZ = 1000;
constexpr float kGemDelay = 1;
}  // namespace

void TileMapSprite::cleanBlock() {
    report<HTTP_SEND_BUILDER_CLEAR>();
    continueCleanBlock(getSpriteDataFromUserData("clean_time").asFloat());
}

void TileMapSprite::continueCleanBlock(float seconds) {
    startWorkerJob(WorkerCommand::Clear, seconds, seconds, {this, &TileMapSprite::cleanBlockCompleted});
}

void TileMapSprite::cleanBlockCompleted() {
    addEffect(hub().getMap_layer()->getSpriteNode(), "zhangai", position(), kEffectZ);
    report<HTTP_SEND_BUILDER_PLACE_DONE>();
    finishClearing();
}

void TileMapSprite::quicklyCleanBlock() {
    // The countdown may have ended while the player was being asked for the gems.
    if (!upgradeTimer_) return;
    report<HTTP_SEND_BUILDER_QUICK_DONE>();
    finishClearing();
}

void TileMapSprite::finishClearing() {
    deselect();
    // A menu or a panel that is open on another object goes on working with that.
    if (tileMapSprite == this) hub().sendMsgPopBuilderMenu(nullptr);
    setState("normal");
    hub().releaseWorker(this);
    removeUpgradeTimer();
    grantExperience(getSpriteDataFromUserData("gifts"));

    const int gems = model_->getServerJSonnode()["gem"].asInt();
    if (gems > 0) {
        TileMapLayer* map = hub().getMap_layer();
        hub().AddGem(gems);
        map->addNumEffect(gems, "z1", position(), kGemDelay);
        addEffect(map->getSpriteNode(), "baoshi", position(), kEffectZ);
    }
    leaveMap();
}

void TileMapSprite::cleanDecor() {
    report<HTTP_SEND_BUILDER_CLEAR>();
    hub().setTouchSprite(nullptr);
    leaveMap();
}
