// What a map object shows over and under itself to tell the player something.
#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr char kTrainBadge[] = "buildMsgUI/train.png";
constexpr char kFullBadge[] = "buildMsgUI/full.png";
/// By HeroAltarTipsType.
constexpr const char* kAltarTips[] = {"buildMsgUI/hero_in.png", "buildMsgUI/hero_lv.png", "buildMsgUI/hero_skill.png"};
constexpr char kShowAltarTips[] = "ShowHeroAltarTips";
constexpr char kHideAltarTips[] = "HideHeroAltarTips";

// Room left for a countdown, by which the name and level move up.
constexpr float kCountdownHeight = 40;
/// The radius at which the range effects are drawn.
constexpr float kRingRadius = 175;
constexpr int kRingZ = 10000;
constexpr float kMoveArrowGap = 12;
constexpr float kPointingSeconds = 5;

bool isAtHome() { return hub().getGamePlace() == GamePlace::Home; }

}  // namespace

// The work badge and the pointing arrow give way to the name, which takes their place above the
// object.
void TileMapSprite::showNameNode() {
    badgeNode_->removeAllChildren();
    RemoveClickNode();

    // Level 0 has never been finished, so it has no level to show.
    if (model_->level() > 0 && !isScenery())
        nameNode_->addChild(BitmapLabel::create("Level " + std::to_string(model_->level()), "fonts/ztxiao2_0.fnt"));
    if (!clipFile_.empty()) nameNode_->addAt(Sprite::create(model_->name() + ".png"), {0, 20});
    nameNode_->setY(overhead() + (timer_ || upgradeTimer_ ? kCountdownHeight : 0));

    if (model_->type() == "defense" || model_->name() == "ally_fort" || model_->name() == "hero_altar") showRangeRing();
    if (isAtHome() && model_->type() != "block") showMoveArrows();
}

void TileMapSprite::showRangeRing() {
    Node* ring = addLoopingEffect(rangeNode_, model_->name() == "cannon" ? "fanweipao" : "fanwei", {}, kRingZ);
    // An attack length of 350 doubles the drawn radius of 175. The effect may be missing, hence
    // the check.
    if (ring) ring->setScale(model_->getAttackLenght() / kRingRadius);
}

void TileMapSprite::showMoveArrows() {
    // Dividing by 2.0f keeps the half tile: a width of 3 gives 1.5, so the arrows stand 1.5
    // half-tiles plus the gap from the centre on each axis.
    const float halfSide = model_->builder_queryTileWidth() / 2.0f;
    const Vec2 reach{tiles::kHalfWidth * halfSide + kMoveArrowGap, tiles::kHalfHeight * halfSide + kMoveArrowGap};
    // Two pictures serve all four corners, since the left-hand arrows are mirrored.
    for (const int across : {1, -1}) {
        for (const int up : {1, -1}) {
            Sprite* arrow = Sprite::create(up > 0 ? "arrows_0.png" : "arrows_1.png");
            arrow->setFlipX(across < 0);
            rangeNode_->addAt(arrow, {across * reach.x, up * reach.y});
        }
    }
}

void TileMapSprite::RemoveNameNode() {
    rangeNode_->removeAllChildren();
    nameNode_->removeAllChildren();
    // Passing false lets the badge return even if the object still counts as selected or has a
    // production countdown.
    updateWorkState(false);
}

void TileMapSprite::pulse() {
    // An interrupted pulse would leave the object enlarged and the next would grow from there, so
    // the scale is reset first.
    stopActionByTag(kPulseAction);
    setScale(1);
    runAction(act::thereAndBack(act::scaleBy(0.1f, 1.1f)), kPulseAction);
}

void TileMapSprite::showClickNode() {
    RemoveClickNode();
    Sprite* arrow = clickNode_->addAt(Sprite::create("jc_2.png"), {0, 140});
    arrow->runAction(act::forever(act::thereAndBack(act::moveBy(0.3f, {0, 20}))));
    // The delay runs on clickNode_ rather than on the arrow, so it outlasts the arrow's removal
    // unless it is stopped separately.
    clickNode_->runAction(
        act::sequence({act::delay(kPointingSeconds), act::call({this, &TileMapSprite::RemoveClickNode})}));
}

void TileMapSprite::RemoveClickNode() {
    // Without this, the delay of an earlier arrow would take a newer one away before its five
    // seconds were up.
    clickNode_->stopAllActions();
    clickNode_->removeAllChildren();
}

// infoNode_ holds one thing at a time, so a menu or tip replaces whatever was there.
void TileMapSprite::addInfoNode(Node* node) {
    infoNode_->removeAllChildren();
    node->setY(overhead());
    infoNode_->addChild(node);
}

void TileMapSprite::updateWorkState(bool respectSelection) {
    if (!isAtHome()) return;
    badgeNode_->removeAllChildren();
    // The old badge is already gone at this point, so a selected or producing object ends up
    // without one.
    if (respectSelection && (isSelected() || timer_)) return;
    if (const char* badge = workBadge()) badgeNode_->addAt(Sprite::create(badge), {0, overhead()});
}

const char* TileMapSprite::workBadge() const {
    const bool isCamp = model_->name() == "camp";
    const bool isStoppedBarracks = model_->name() == "barracks" && !timer_;
    if (model_->state() != "normal" || !(isCamp || isStoppedBarracks)) return nullptr;

    // With 40 of 40 places taken, a camp shows the full badge, and stopped barracks show it only
    // if units are waiting. With 39 taken, camps show nothing, and barracks ask for training only
    // when nothing is queued or in training.
    if (hub().getAllArmySpace() >= hub().getAllCampSpace()) return isCamp || hasWaitingEntry() ? kFullBadge : nullptr;
    return isStoppedBarracks && !hasWaitingEntry() && getTrainingArmyNum() == 0 ? kTrainBadge : nullptr;
}

// --- The hero altar's tips ---

void TileMapSprite::onEnter() {
    ZornClipSprite::onEnter();
    if (model_->name() != "hero_altar") return;
    Notifications::observe(kShowAltarTips, {this, &TileMapSprite::ShowHaveNewHeroTips});
    Notifications::observe(kHideAltarTips, {this, &TileMapSprite::HideHaveNewHeroTips});
}

void TileMapSprite::onExit() {
    // The condition mirrors onEnter, so that only an altar, which registered there, is removed as
    // an observer.
    if (model_->name() == "hero_altar") Notifications::removeObserver(this);
    ZornClipSprite::onExit();
}

void TileMapSprite::ShowHaveNewHeroTips(Object* tips) {
    // An altar that is being placed has its confirm buttons where the tip would go.
    if (!isAtHome() || isBeingPlaced()) return;
    // The cast is unchecked, so whoever posts this notification must pass a HeroAltarTips.
    addInfoNode(Sprite::create(kAltarTips[static_cast<int>(static_cast<HeroAltarTips*>(tips)->getHeroAltarTips())]));
}

void TileMapSprite::HideHaveNewHeroTips() {
    // During placement infoNode_ holds the confirm and cancel buttons, which clearing it would
    // take away.
    if (isAtHome() && !isBeingPlaced()) infoNode_->removeAllChildren();
}

void TileMapSprite::UpdateHeroAlterLevel() {
    if (model_->name() != "hero_altar") return;
    HeroAltarInfo* altar = HeroDateManager::getInstance()->getHeroAltarInfo();
    // The manager keeps its own altar level, which is stepped by one here for each raiseLevel
    // instead of being copied from the model.
    altar->setHeroAltarLevel(altar->getHeroAltarLevel() + 1);
}
