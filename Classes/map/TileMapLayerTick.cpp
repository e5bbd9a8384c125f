/*
 * Drives the map tick by tick: session matters first, then the heartbeat, healing, drops, replay
 * and defenders, and the battle AI last, after the drops of the same tick. The place and
 * isAttack() decide which steps run. The battle clock is the hub's battleRate, which
 * tickDeployment advances in an attack and tickReplay in a replay. Waiting times are counted in
 * ticks, in fields that last from one call to the next.
 */
#include "actions/Actions.h"
#include "ai/AIManager.h"
#include "app/ShareClass.h"
#include "chat/SocketHelper.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// A held finger starts dropping after this many ticks, and scatters its units this far on screen.
constexpr int kTicksBeforeHoldDrop = 3;
constexpr float kDropScatter = 10;
/// From a hero altar to the ground in front of it.
constexpr Vec2 kAltarSteps{0, -84};

// Spreads evenly to both sides: a fraction of 0 gives -10, 0.5 gives 0 and 0.75 gives 5.
float scatter() { return (2 * Random::fraction() - 1) * kDropScatter; }

/// The first of the posts once an attacker has come within its range. Each list sounds the alarm only once.
TileMapSprite* takeAlarmedPost(SpriteList& posts) {
    // Empty means either that there is no such post or that the alarm has already been given.
    if (posts.empty()) return nullptr;
    TileMapSprite* post = posts.front();
    const float range = post->getSpriteModel()->getAttackLenght();
    if (DataManager::getAttackRangeSpriteVector(hub().armySpriteVector, post->position(), range).empty())
        return nullptr;
    // Empties the hub's own list, which came in by reference; the post was taken out beforehand.
    posts.clear();
    return post;
}

}  // namespace

void TileMapLayer::update() {
    // tickSession comes first, so reloads and notices are handled even while the tick is inactive.
    if (!tickSession() || !isTickActive_) return;

    const GamePlace place = hub().getGamePlace();
    tickHeartbeat();
    if (place == GamePlace::Home) tickHealing();
    if (isAttack()) tickDeployment();
    if (place == GamePlace::Replay) tickReplay();
    if (isAttack() || place == GamePlace::Replay) tickDefenders();
    SocketHelper::getInstance()->recvMsgData();
    if (hub().getIsFighting()) AIManager::getInstance()->update();
}

/// False when a reload or the notice board has taken the whole tick.
bool TileMapLayer::tickSession() {
    if (ShareClass::getInstance()->getisReLoadGame()) {
        ShareClass::getInstance()->androidReloadGameUC();
        return false;
    }
    if (hub().getIstutoral()) return true;

    if (!hub().getIsShowNotes()) {
        hub().openNoticeLayer();
        HeroDateManager::getInstance()->RefreshHeroAltarTips();
        hub().setIsShowNotes(true);
        return false;
    }
    if (hub().getGamePlace() == GamePlace::Home && hub().getisReceiveDailySginDate())
        panelHost().updateDailySignTipsShow();
    return true;
}

void TileMapLayer::tickHeartbeat() {
    // The count also runs during the tutorial, where nothing is sent. At a rate of 100, the 102nd
    // call after a reset is the first to send.
    if (heartbeatTicks_++ > hub().getbreakHeartRate() && !hub().getIstutoral()) sendHeartbeat();
}

// Each tick calls relive once on every wounded building. The work counts as done only after a pass
// that finds none, and then the town is not searched again.
void TileMapLayer::tickHealing() {
    if (isHealingDone_) return;
    isHealingDone_ = true;
    for (TileMapSprite* building : hub().allSpriteVector) {
        if (!building->getSpriteModel()->isHaveWounded()) continue;
        building->relive();
        isHealingDone_ = false;
    }
}

void TileMapLayer::tickDeployment() {
    const bool isOverCards = holdPoint_.y >= kCardStripBottom && holdPoint_.y <= kCardStripTop;
    // Panning, lifting the finger or moving onto the cards starts the wait over. Otherwise three
    // ticks pass, and units drop from the fourth on, one call a tick.
    if (isPanned_ || !isHolding_ || isOverCards) {
        holdTicks_ = 0;
        isHoldDropping_ = false;
    } else if (holdTicks_++ >= kTicksBeforeHoldDrop) {
        isHoldDropping_ = true;
        MakeArmyFromTouchPoint(groundPoint(holdPoint_ + Vec2{scatter(), scatter()}));
    }
    // Clears the flag as it is read, so one tap drops only once.
    if (std::exchange(isTapDropPending_, false)) MakeArmyFromTouchPoint(tapDropPoint_);
    if (hub().getisSendArmy() && hub().getIsFighting()) hub().setbattleRate(hub().getbattleRate() + 1);
}

// Tick 0 starts the battle. The clock moves on only after the units recorded for the current tick
// have been sent, so none are skipped.
void TileMapLayer::tickReplay() {
    const int tick = hub().getbattleRate();
    if (tick == 0) callback_ReadybattleCountdown();
    if (!hub().getIsFighting()) return;
    if (const auto due = hub().battleRecordArmyMap.find(tick); due != hub().battleRecordArmyMap.end())
        BattleRecordSendArmy(due->second);
    hub().setbattleRate(tick + 1);
}

void TileMapLayer::tickDefenders() {
    if (TileMapSprite* fort = takeAlarmedPost(hub().allyFortVector))
        fort->runAction(act::call({this, [=, this] { MakeDefenceClanArmy(fort); }}));
    if (TileMapSprite* altar = takeAlarmedPost(hub().heroAltarVector)) MakeDefenceHero(altar->position() + kAltarSteps);
}
