// Puts fighters on the map: the player's drops, those of a replay, and whoever comes out of a fort or an altar.
#include <algorithm>

#include "HeroRules.h"
#include "actions/Actions.h"
#include "ai/AIManager.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/MSGObject.h"
#include "economy/shop/resourceFunction.h"
#include "map/GLNode.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "scene/Sprite.h"
#include "sprite/SpriteAI.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

// Seconds from the start of the fight until it is called over, in the places that have a
// countdown.
constexpr float kBattleSeconds = 180;
// Both ends may be dropped on: checkDropTile asks for a side of 44 - 2 + 1 = 43, which runs from 2
// through 44 in m and in n.
constexpr int kFirstDropTile = 2, kLastDropTile = 44;
constexpr int kTowerZ = -10000;
constexpr float kReleaseSeconds = 0.5f;
/// From a building to where its troops come out.
constexpr Vec2 kFortGate{0, -45}, kTowerGate{0, -20};

/// The card strip and the hero picker show the new counts.
void announceDrop() { Notifications::post("battle_map_fight_listener", MSGObject::create(Json::object())); }

// The cards are numbered troops first, then spells, and the clan card follows both: with 3 troop
// and 2 spell cards its index is 5. It does not count as selected while a hero is, nor once the
// clan troops have been sent.
bool isClanCardSelected() {
    const size_t clanCard = hub().armyVector.size() + hub().magicVector.size();
    return !hub().getisSelectHero() && std::cmp_equal(hub().getBattleArmIndex(), clanCard) && hub().getIsHasClanArmy();
}

// Appends tick, n and m, the order in which readDrops takes them back. A drop at tick 35 on the
// tile m 10, n 12 adds 35, 12, 10.
void recordDrop(std::vector<int>& drops, Tile tile) {
    drops.insert(drops.end(), {hub().getbattleRate(), tile.n, tile.m});
}

// Takes one unit off the card, which the caller has found not to be empty, and enters it twice: in
// usedArmyVector, which has one entry per name with a running count, and in the deploy map of the
// card's category. The first use of a name creates its entry with a count of 1, the second raises
// it to 2.
void spend(struct_TrainingSomeType& card, Tile tile) {
    --card.count;
    auto& used = hub().usedArmyVector;
    if (const auto entry = std::ranges::find(used, card.name, &struct_TrainingSomeType::name); entry != used.end()) {
        ++entry->count;
    } else {
        used.push_back({card.name, card.category, 1});
    }
    if (card.category == "soldiers") recordDrop(hub().armyDeployMap[card.name], tile);
    if (card.category == "special") recordDrop(hub().magicDeployMap[card.name], tile);
    if (card.category == "hero") recordDrop(hub().heroDeployMap[card.name], tile);
}

/// The battle's ticks count from the first drop.
void reportFirstDrop() {
    if (hub().getisSendArmy()) return;
    if (hub().getGamePlace() != GamePlace::Mission && !hub().getEnemy_uid().empty()) {
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_START_ATTACK>({}, hub().getEnemy_uid());
        hub().setisSendArmy(true);
    }
    hub().setbattleRate(0);
}

}  // namespace

// --- Touches; the tick makes the drops that they ask for ---

void TileMapLayer::TouchesBeganAtEnemy(const Touch& touch) {
    isPanned_ = false;
    isCilckArmy_ = true;
    isDragMove_ = touch.location.y <= touchPointY1_ || touch.location.y >= touchPointY2_;
    if (!isDragMove_) return;

    // A second finger ends the hold of the first.
    isHolding_ = !isHolding_;
    if (isHolding_) isHoldDropping_ = false;
    holdTicks_ = 0;
    // Kept in screen points, unlike tapDropPoint_, which is converted to the ground's space.
    holdPoint_ = touch.location;
}

// A finger that moves is no longer a tap. Once its hold is dropping units, it only shifts where
// they land and the map stays put. Before that, moving ends the hold and pans, provided the finger
// went down outside the card strip.
void TileMapLayer::TouchesMovedAtEnemy(const Touch& touch) {
    isCilckArmy_ = false;
    if (isHoldDropping_) {
        holdPoint_ = touch.location;
        return;
    }
    isHolding_ = false;
    if (!isDragMove_) return;
    isPanned_ = true;
    pan(touch);
}

void TileMapLayer::TouchesEndedAtEnemy(const Touch& touch) {
    // A touch on the cards also starts out as a tap, so the strip has to be ruled out here.
    if (isCilckArmy_ && (touch.location.y < touchPointY1_ || touch.location.y > touchPointY2_)) {
        isTapDropPending_ = true;
        // Converted at once, so that a camera movement before the next tick does not shift the
        // chosen spot.
        tapDropPoint_ = groundPoint(touch.location);
    }
    isHolding_ = isHoldDropping_ = false;
    holdTicks_ = 0;
}

// --- Drops ---

void TileMapLayer::MakeArmyFromTouchPoint(Vec2 point) {
    tutorial().onTroopDrop();
    if (!isCouldSendArmy_ || hub().getIsSendServer()) return;
    // The map has one key per hero name, so its size is the number of different heroes dropped so
    // far.
    if (hub().getisSelectHero() && std::ssize(hub().heroDeployMap) >= rules::kHeroesPerBattle)
        return showWarning("无法派出更多英雄!");

    const Tile tile = tiles::at(point);
    const bool isClanDrop = isClanCardSelected();
    struct_TrainingSomeType* card = hub().getbattleArm();
    // An empty card is turned away before the ground is checked, so nothing flashes for it.
    if (card && card->count < 1) return;
    const bool isSpell = card && card->category == "special";
    if (!isSpell && !checkDropTile(tile)) return;

    // A drop refused above does not start the battle. Both calls must precede the drop:
    // releaseClanTroop lets nobody out before the fight has begun, and reportFirstDrop resets the
    // tick that recordDrop stores.
    callback_ReadybattleCountdown();
    reportFirstDrop();
    if (isClanDrop) {
        // The assignment empties the list first, so it holds just one drop of three numbers.
        // dropAllyTower announces the drop itself.
        recordDrop(hub().clanDeployMap["clan"] = {}, tile);
        return dropAllyTower(tiles::pointOf(tile));
    }
    if (!card) return;

    if (isSpell) {
        // A refused spell costs nothing: the card keeps its count and no drop is recorded.
        if (castSpell(card->name, tiles::pointOf(tile))) spend(*card, tile);
    } else {
        // Before the unit is there: finding nothing to attack, it ends the battle and has it reported at once.
        spend(*card, tile);
        dropUnit(card->category, card->name, tiles::pointOf(tile));
    }
    announceDrop();
}

bool TileMapLayer::checkDropTile(Tile tile) {
    // The range comes first, so that the grid is not asked about a tile outside it.
    const bool isOpenGround =
        tiles::covers({kFirstDropTile, kFirstDropTile}, kLastDropTile - kFirstDropTile + 1, tile) &&
        hub().cellAt(tile) == kCellFree && !GLNode::hasBuildingNextTo(tile);
    if (!isOpenGround) overlay_->showRect();
    return isOpenGround;
}

void TileMapLayer::BattleRecordSendArmy(struct_battleRecord_army deployment) {
    // A replay repeats the recorded drop without the ground rules, the permissions or the cards.
    const Tile tile{deployment.m, deployment.n};
    if (deployment.kind == "special") {
        // A spell may be cast beside the map, though not so far that its point would overflow.
        if (tiles::covers({-tiles::kCount, -tiles::kCount}, 3 * tiles::kCount, tile))
            castSpell(deployment.name, tiles::pointOf(tile));
    } else if (tiles::isOnMap(tile)) {
        deployment.kind == "clan" ? dropAllyTower(tiles::pointOf(tile))
                                  : dropUnit(deployment.kind, deployment.name, tiles::pointOf(tile));
    }
}

void TileMapLayer::dropUnit(const std::string& type, const std::string& name, Vec2 point) {
    if (type != "soldiers" && type != "hero") return;
    sendIn(type, {.name = name, .level = hub().getArmyLv(name)}, point, AITYPE::Attacker);
    hub().playEffect("army_coming");
}

void TileMapLayer::dropAllyTower(Vec2 point) {
    // Cleared before the announcement, so that listeners already find the clan card used.
    hub().setIsHasClanArmy(false);
    announceDrop();
    // The action hands over the tower, whose position the troops start from and which runs the
    // later releases.
    groundNode_->addAt(Sprite::create("Common/ally_tower.png"), point, kTowerZ)
        ->runAction(act::call({this, &TileMapLayer::MakeAttackClanArmy}));
}

void TileMapLayer::sendIn(const std::string& type, const struct_clanArmy& unit, Vec2 point, AITYPE side) {
    SpriteModel* model =
        SpriteModel::createWithArmyBarracks(Json::object({{"type", type}, {"name", unit.name}}), point);
    model->setProperty("lv", unit.level);
    // Defending heroes come through here too and get the same mark as clan troops.
    if (side == AITYPE::Defender) model->setProperty("isclan", "yes");
    TileMapSprite* sprite = addUnit(TileMapSprite::kArmyClips, model);
    AIManager::getInstance()->registListenler(sprite);
    AIManager::getInstance()->addSprite(sprite, side);
}

TileMapSprite* TileMapLayer::addUnit(const char* clipFolder, SpriteModel* model) {
    TileMapSprite* unit = createMapObject(clipFolder, model);
    addSpriteToVector(unit);
    addSpriteNode(unit);
    return unit;
}

// --- Clan troops and defending heroes ---

void TileMapLayer::MakeDefenceClanArmy(Node* fort) { releaseClanTroop(fort, AITYPE::Defender); }

void TileMapLayer::MakeAttackClanArmy(Node* tower) { releaseClanTroop(tower, AITYPE::Attacker); }

void TileMapLayer::releaseClanTroop(Node* building, AITYPE side) {
    const bool defends = side == AITYPE::Defender;
    auto& waiting = defends ? hub().defenceClanArmyWaitVector : hub().attackClanArmyWaitVector;
    if (waiting.empty() || !hub().getIsFighting()) return;

    // A copy, since the entry may be erased before the troop is sent in.
    const struct_clanArmy troop = waiting.front();
    (defends ? hub().defenceClanArmyVector : hub().attackClanArmyVector).push_back(troop);
    // An entry can stand for several units: a count of 3 lets one out now, one after 0.5 and one
    // after 1 second, then the next entry moves up.
    if (--waiting.front().count < 1) waiting.erase(waiting.begin());
    sendIn("soldiers", troop, building->position() + (defends ? kFortGate : kTowerGate), side);
    // The chain ends at the check above, when nobody is waiting or the fight is over.
    building->runAction(act::sequence(
        {act::delay(kReleaseSeconds), act::call({this, [=, this] { releaseClanTroop(building, side); }})}));
}

void TileMapLayer::MakeDefenceHero(Vec2 point) {
    if (!hub().getIsFighting()) return;
    // The list is emptied before the first hero enters, so a second call sends nobody. They all
    // appear at the same point, without a delay between them.
    for (const struct_clanArmy& hero : std::exchange(hub().defenceHeroWaitVector, {})) {
        hub().defenceClanArmyVector.push_back(hero);
        sendIn("hero", hero, point, AITYPE::Defender);
    }
}

// --- Start and end ---

void TileMapLayer::callback_ReadybattleCountdown() {
    // The preparation runs on after the first drop, and may run out after a short battle has ended.
    if (hub().getIsFighting() || hub().getisFightingOver()) return;
    // The preparation's timer and the first drop both lead here; this flag makes the later one
    // return above.
    hub().setIsFighting(true);
    hub().setRobPer_A(static_cast<int>(hub().buildingVector.size()));
    startCountdown(kBattleSeconds, &TileMapLayer::callback_battleCountdown);
    if (hub().getGamePlace() == GamePlace::Search) hub().runUIcallback("callback_hideMenuDemand");
    SpriteAI::shareAI()->stopAllAi();
}

void TileMapLayer::callback_battleCountdown() { hub().callbackBattleOver(); }

void TileMapLayer::onExit() {
    AIManager::getInstance()->battleOver();
    Layer::onExit();
}
