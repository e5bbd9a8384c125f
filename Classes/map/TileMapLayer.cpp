/*
 * Sets up the map scene for whatever place the hub names, and leaves it again when a "changemap"
 * message arrives. `init` builds the nodes, picks a background, loads the matching base and then
 * settles what touches may do. The hub's game place steers all of this, so it must be set before
 * the scene is made, as the message handler does for the next one.
 */
#include "map/TileMapLayer.h"

#include "ZornClipAnimateCache.h"
#include "app/LoadScene.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "data/MSGObject.h"
#include "map/GLNode.h"

using namespace engine;

namespace {

constexpr float kTickSeconds = 0.1f;
/// Where the ground's space lies within the background picture.
constexpr Vec2 kGroundOffset{25, 155};
// Higher depths are drawn over lower ones. Tombs and the building shade share a depth, above the
// plates and below the ground's sprites.
enum Depth { kPlates = 1, kOnTheGround = 2, kGround = 3, kAir = 5 };

}  // namespace

bool TileMapLayer::init() {
    // The loader resumes jobs, whose workers are made through the hub's map.
    hub().setMap_layer(this);
    addNodes();
    // Has to run before `changeBackground`, which is given the number that this stores in the hub.
    chooseBackground();
    changeBackground(hub().getNowUseBackground(), false);
    loadBase();

    hub().stopAllMusic();
    hub().loadMusic();
    reSetTouch();
    hub().allotResource();
    groundNode_->sortChildren();
    hub().setTouchSprite(nullptr);
    zorn::ZornClipAnimateCache::sharedClipAnimateCache()->setIsAnimateName(false);
    resetCamera();

    schedule(&TileMapLayer::update, kTickSeconds);
    isTickActive_ = true;
    hub().registerNotification({this, &TileMapLayer::onMsgReceive_Chagemap}, "changemap");
    if (!hub().getIstutoral()) sendHeartbeat();
    return true;
}

void TileMapLayer::addNodes() {
    mapNode_ = addChild(make<Node>());
    mapNode_->setSize(kMapSize);
    backgroundNode_ = mapNode_->addChild(make<Node>());

    // The containers share this offset, so a position means the same point in each of them.
    Node* containerNode = mapNode_->addAt(make<Node>(), kGroundOffset);
    groundNode_ = containerNode->addChild(make<Node>(), kGround);
    tombNode_ = containerNode->addChild(make<Node>(), kOnTheGround);
    airNode_ = containerNode->addChild(make<Node>(), kAir);
    overlay_ = containerNode->addChild(make<GLNode>(), kOnTheGround);
    baseNode_ = containerNode->addChild(make<Node>(), kPlates);
}

void TileMapLayer::chooseBackground() {
    constexpr int kInUse = 1;
    // The first theme stays in use for missions, for data without scenes and when no scene is
    // marked as in use.
    hub().setNowUseBackground(0);
    const Json& storage = hub().getUserMapDataCache()["data"]["storage"];
    if (hub().getGamePlace() == GamePlace::Mission || !storage.has("scene")) return;

    hub().sceneStateMap.clear();
    for (int theme = 0; theme < storage["scene"].size(); ++theme) {
        // The keys count from one and the themes from zero: theme 0 is read from "scene1".
        const int state = storage["scene"]["scene" + std::to_string(theme + 1)].asInt();
        hub().sceneStateMap[theme] = state;
        // If several scenes are marked, the last one wins. A theme without a texture has its state
        // recorded but is not chosen.
        if (state == kInUse && theme < std::ssize(GameConstants::MapThemeTextures)) hub().setNowUseBackground(theme);
    }
}

void TileMapLayer::loadBase() {
    switch (hub().getGamePlace()) {
        case GamePlace::Home: return readHomeData();
        case GamePlace::Friend: return readFriendData();
        case GamePlace::Search:
        case GamePlace::Revenge:
        case GamePlace::Mission: return readEnemyData();
        case GamePlace::Replay: return readBattleRecordData();
    }
}

bool TileMapLayer::isAttack() {
    const GamePlace place = hub().getGamePlace();
    return place == GamePlace::Search || place == GamePlace::Revenge || place == GamePlace::Mission;
}

void TileMapLayer::reSetTouch() {
    const GamePlace place = hub().getGamePlace();
    isCouldTouchMap_ = true;
    // A replay lets the map itself be touched and leaves the other switches as they are.
    if (place == GamePlace::Replay) return;
    isCouldSendArmy_ = isAttack();
    isCouldTouchSprite_ = !isAttack();
    // Buildings can be moved only at home, and not during the tutorial.
    isCouldMoveSprite_ = place == GamePlace::Home && !hub().getIstutoral();
}

void TileMapLayer::onMsgReceive_Chagemap(Object* payload) {
    const auto destination =
        static_cast<GamePlace>(static_cast<MSGObject*>(payload)->getJSONNode()["changemap"].asInt());
    setTouchEnabled(false);
    isTickActive_ = false;
    hub().setIsFighting(false);
    hub().setTouchSprite(nullptr);
    // The price of looking for an opponent is paid on the way out, and for no other destination.
    if (destination == GamePlace::Search) hub().AddIron(-hub().getFindBattleIron());
    hub().stopAllMusic();
    // Must come before `setGamePlace`, because it asks for the place that is being left.
    if (hub().getGamePlace() == GamePlace::Home) hub().sendPush();

    // Set before the loading scene is made, since the next map chooses its base and its touch
    // rules by it.
    hub().setGamePlace(destination);
    // This also drops the handler that `init` registered; the next map registers its own.
    hub().removeAllNotification();
    hub().changeScene(LoadScene::scene());
}
