/*
 * Runs the session side of the hub: server time, scene changes and the way back to the login. The
 * clock works from one stored offset, which proofreadServerTime sets and the countdowns read
 * through getServerTime. A reload clears the battle flags, selection and observers first, then
 * hands a new LoadScene to changeScene.
 */
#include "data/DataManager.h"

#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "ai/blackboard/AStar.h"
#include "ai/blackboard/CSortMap.h"
#include "app/LoadScene.h"
#include "chat/SocketHelper.h"
#include "core/Clock.h"
#include "economy/host/LumoBuildLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "protocol/NetDataLoader.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "settings/SetLayer.h"

using namespace engine;

DataManager::DataManager() {
    astarNoCollision_ = std::make_unique<AStar>(emptyGrid_.data(), kMapTiles, kMapTiles);
    sortMap_ = std::make_unique<CSortMap>(getAICollisionVectorLength(), 10, 10);
    readSoundSwitches();
}

DataManager::~DataManager() { removeAllNotification(); }

void DataManager::initData() {
    if (!isFirstLogin_) return;
    netDataLoader_ = NetDataLoader::create();
    gameStatus_ = GameStatus::NewPlayer;
}

void DataManager::loadFirstData() { ParticleSystemManager::GetInstance()->LoadParticleSystems(); }

int DataManager::getServerTime() const { return static_cast<int>(Clock::seconds() - serverTimeOffset_); }

// Keeps local minus server time: local 1000 and server 5000 store -4000, so at local 1010
// getServerTime gives 5010.
void DataManager::proofreadServerTime(int64_t serverTime) { serverTimeOffset_ = Clock::seconds() - serverTime; }

bool DataManager::getBuildLastTimeFormServer(long& endTime) const {
    // Overwrites the caller's value: 5070 at server time 5010 becomes 60. Passing the result in
    // again would subtract the clock twice.
    endTime -= getServerTime();
    return endTime <= 0;
}

void DataManager::changeScene(Scene* scene) {
    isPackageUseBuild_ = isPackageUseBuildDecor_ = false;
    SocketHelper::getInstance()->stop();
    if (Scene* running = Director::runningScene()) running->removeAllChildren();
    Director::showScene(scene);
}

void DataManager::reloadGame() {
    const bool isAttacking = gamePlace_ == GamePlace::Search || gamePlace_ == GamePlace::Mission;
    // Leaves before the teardown, so connections, observers and the scene stay as they are.
    if (isAttacking && isFighting_) return callbackBattleOver();

    HttpProtocolTool::getInstance()->cleanAllConnect();
    isFighting_ = isSendArmy_ = false;
    gamePlace_ = GamePlace::Home;
    setTouchSprite(nullptr);
    // Must precede LoadScene::scene(), or observers registered while that scene is built would be
    // dropped too.
    removeAllNotification();
    changeScene(LoadScene::scene());
}

void DataManager::releaseMemerry() {
    ActionRunner::stopAll();
    Texture::dropUnused();
}

void DataManager::cleanLumoBuildLayer() {
    panelHost().removeAllChildren();
    LumoBuildLayer::setshareLumoBuildNull();
}

void DataManager::UpdatePlayInfo() { panelHost().UpdatePlayInfo(); }

void DataManager::openNoticeLayer() { panelHost().addSetLayer(SetLayer::kAnnouncement); }

void DataManager::openUINode(Node* node) {
    // With more than one child the container is already open, so the bounce is not replayed.
    if (node->childCount() == 1) node->runAction(act::sequence({act::scaleTo(0.1f, 1.2f), act::scaleTo(0.1f, 1)}));
}
