/*
 * Computes what an oil or iron producer has made from the server time that has passed since
 * gainTime_, so no running stock is kept at home. updateGainTime starts a period and schedules
 * doGain, which shows the badge; a tap on it goes through gainResource to collect, which pays and
 * calls updateGainTime again. In battle the stock comes from the server's record instead and
 * becomes loot. The coin effect also serves plundering, and credit also serves the refund for
 * cancelled work.
 */
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "Economy.h"
#include "actions/Actions.h"
#include "core/Random.h"
#include "sprite/BuildingRequests.h"
#include "sprite/MapMenu.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

/// How oil and iron look and sound when they are collected.
struct Produce {
    ResourceType type;
    const char* badge;
    const char* sound;
    const char* font;
    const char* coinClip;
    // The clips are numbered from 0, so a count of 7 stands for effect_oil_0 to effect_oil_6.
    int coinClipCount;
    void (DataManager::*checkSoftScript)();
};
constexpr Produce kOil{ResourceType::Oil,
                       "buildMsgUI/oil_ready.png",
                       "collect_oil",
                       "z3",
                       "effect_oil_",
                       7,
                       &DataManager::checkGainOilSoftScript};
constexpr Produce kIron{ResourceType::Iron,
                        "buildMsgUI/iron_ready.png",
                        "collect_steel",
                        "z4",
                        "effect_steel_",
                        4,
                        &DataManager::checkGainIronSoftScript};

// Whatever is not an oil field counts as iron, so callers must first make sure that the object is
// a producer.
const Produce& produceOf(const SpriteModel& producer) { return producer.name() == "oil_field" ? kOil : kIron; }

/// The badge shows once the producer is this many percent full.
constexpr int kBadgePercent = 2;
constexpr float kBadgeHeight = 40;
constexpr int kUnitsPerCoin = 20, kMostCoins = 20, kCoinZ = 100;
constexpr float kCoinSeconds = 0.8f, kBonusDelay = 1;

int randomBelow(int limit) { return static_cast<int>(limit * Random::fraction()); }

/// Up from a height, and down again to one side.
Action* coinFlight(int height) {
    // Peak and landing are measured from the start. A height of 46 with random parts of 60 and 30
    // gives 106 and 76, so the curve's points lie at 46, 152 and 122.
    const int peak = height + randomBelow(120);
    const int landing = peak - randomBelow(80);
    const int peakReach = randomBelow(80);
    // Never less than the reach of the peak, so the coin keeps moving outward on its side.
    const int landingReach = peakReach + randomBelow(60);
    const int side = randomBelow(2) == 0 ? 1 : -1;
    Action* arc = act::bezierTo(kCoinSeconds, {0, height}, {side * peakReach, height + peak},
                                {side * landingReach, height + landing});
    // The three actions last equally long, so the coin has faded out when it lands and can be
    // removed unseen.
    return act::together({act::easeIn(arc, 0.5f), act::fadeOut(kCoinSeconds),
                          act::rotateTo(kCoinSeconds, 360 + 360 * Random::fraction())});
}

}  // namespace

void TileMapSprite::credit(ResourceType type, int amount) {
    if (type == ResourceType::Oil) hub().AddOil(amount);
    if (type == ResourceType::Iron) hub().AddIron(amount);
}

int TileMapSprite::getGainable() const {
    if (model_->level() <= 0) return 0;
    const int elapsed = hub().getServerTime() - gainTime_;
    // Production stands still in the tutorial, like the countdowns. The server would never hear of a collection, and
    // one made in place of a selection would leave the script pointing at an action menu that is not there.
    if (hub().getIstutoral() && (model_->name() != "oil_field" || elapsed < GameScript::kHeadStart)) return 0;
    return rules::producedAmount(elapsed, getSpriteLvDataFromUserData("time_per_resource").asDouble(),
                                 getSpriteLvDataFromUserData("resource_max").asInt());
}

void TileMapSprite::updateGainTime(int serverTime) {
    // Cleared before the type is checked; doGain sets it again once a badge is really shown.
    gainReady_ = false;
    if (!isProducer()) return;
    gainTime_ = serverTime;

    if (hub().getGamePlace() != GamePlace::Home && hub().getGamePlace() != GamePlace::Friend) {
        // Stock and maximum get the same figure, so giveUpLoot starts from a full stock and takes
        // its shares from that.
        model_->setProperty("resources", getEnemyMaxResource());
        model_->setProperty("resources_max", getEnemyMaxResource());
        return;
    }
    stopActionByTag(kBadgeAction);
    // A maximum of 500 gives 10 units. One of 20 would round down to 0, so at least 1 is asked
    // for.
    const int units = std::max(1, getSpriteLvDataFromUserData("resource_max").asInt() * kBadgePercent / 100);
    // Rounded up so that the units are complete: 10 units at 7.25 seconds each need 73 seconds. If
    // 50 of them have passed, 23 remain to wait.
    const int threshold = std::ceil(units * getSpriteLvDataFromUserData("time_per_resource").asDouble());
    const int wait = threshold - (hub().getServerTime() - gainTime_);
    if (wait < 0) return doGain();
    // A second more, as the server's clock counts whole seconds and the check must not come up empty.
    runAction(act::sequence({act::delay(wait + 1), act::call({this, &TileMapSprite::doGain})}), kBadgeAction);
}

void TileMapSprite::doGain() {
    if (hub().getGamePlace() != GamePlace::Home || getGainable() < 1) return;
    const char* badge = produceOf(*model_).badge;
    if (nameNode_->childCount() > 0) nameNode_->setY(overhead() + kBadgeHeight);
    addInfoNode(
        make<MapMenu>(std::vector<MenuItem*>{ImageItem::create(badge, badge, {this, &TileMapSprite::gainResource})}));
    gainReady_ = true;
}

void TileMapSprite::gainResource() {
    const bool mayCollect = hub().getGamePlace() == GamePlace::Home && hub().getMap_layer()->isTouchEnabled();
    // A building that is being upgraded is not in the normal state and keeps its stock for now.
    if (mayCollect && model_->state() == "normal") collect();
}

void TileMapSprite::collect() {
    // The badge goes before the amount is known, so it disappears even when there is nothing to
    // collect.
    infoNode_->removeAllChildren();
    const int amount = isProducer() ? getGainable() : 0;
    if (amount < 1) return;

    const Produce& produce = produceOf(*model_);
    // The units are credited at once; the delay holds back just the number that floats up, so the
    // statue's bonus appears after the main amount.
    const auto pay = [&](int units, float delay) {
        credit(produce.type, units);
        hub().getMap_layer()->addNumEffect(units, produce.font, position() + Vec2{0, overhead()}, delay);
    };
    // One coin for each full 20 units and one more: 90 units show 5 coins, and 400 would show 21
    // but are held to 20.
    getResourceEffect(std::min(amount / kUnitsPerCoin + 1, kMostCoins), produce.type);
    hub().playEffect(produce.sound);
    pay(amount, 0);
    if (hub().checkStatue_gear())
        pay(rules::statueBonus(amount, hub().getSpritePropertyInt("item", "statue_gear", "effect")), kBonusDelay);
    (hub().*produce.checkSoftScript)();
    // Must follow the reading of the amount. It sets the elapsed time back to 0, so the same yield
    // cannot be collected twice, and schedules the next badge.
    updateGainTime(hub().getServerTime());

    if (hub().getIstutoral()) {
        tutorial().reachTarget(this);
    } else {
        report<HTTP_SEND_BUILDER_GAIN>();
    }
}

void TileMapSprite::getResourceEffect(int count, ResourceType kind) {
    const Produce& produce = kind == ResourceType::Oil ? kOil : kIron;
    const int height = 23 * model_->builder_queryTileWidth();
    for (int i = 0; i < count; ++i) {
        auto* coin = addAt(make<ZornClipSprite>(), {0, height}, kCoinZ);
        // The remainder keeps the number within the clips that exist: with 7 of them, a 9 becomes
        // 2.
        coin->loopClip("Animation/effect/effect_resources.xml",
                       fmt::format("{}{}", produce.coinClip, randomBelow(10) % produce.coinClipCount));
        coin->runAction(act::sequence({coinFlight(height), act::call(&TileMapSprite::removeEffectSprite)}));
    }
}

void TileMapSprite::getbackResource() {
    const float share = getSpriteDataFromUserData("cancel").asFloat();
    if (model_->type() == "block") {
        const bool paidInOil = getSpriteDataFromUserData("clean_resource").asString() == "oil";
        credit(paidInOil ? ResourceType::Oil : ResourceType::Iron,
               rules::refund(getSpriteDataFromUserData("clean_cost").asInt(), share));
    } else {
        // The work being cancelled leads to the next level, so its price is the one to refund, and
        // the level must not have been raised yet.
        credit(hub().getCostType(model_->type(), model_->name()), rules::refund(nextLevelPrice(), share));
    }
}
