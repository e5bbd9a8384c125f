// The effects and sounds of a map object: halos, work, a finished level, destruction.
#include <fmt/core.h>

#include <algorithm>

#include "Economy.h"
#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "scene/Sprite.h"
#include "sprite/SpriteAI.h"
#include "sprite/TileMapSprite.h"
#include "sprite/Turrets.h"

using namespace engine;

namespace {

// The badge lies beneath even the back halves of effects. Figures stand over the work effects, and
// the front halves cover both.
constexpr int kLevelBadgeZ = -10000, kBehindZ = -1000, kWorkZ = 1, kFigureZ = 100, kInFrontZ = 1000;
// Turrets outside levels 1 to 10 get neither a badge nor the stand-by command from addExtEffect.
constexpr int kHighestLevelBadge = 10;

constexpr struct {
    const char* statue;
    const char* effect;
} kHalos[] = {{"statue_cannon", "guanghuangong"}, {"statue_vtl", "guanghuanbao"}, {"statue_gear", "guanghuanjin"}};

/// How much higher the iron plant's chimney stands, from level 1.
constexpr int kChimneyLift[] = {0, -1, 0, 0, 0, 2, 1, 7, 7, 13};

/// An effect that surrounds a building has a second half, which is drawn behind it.
std::string backHalf(const std::string& effect) { return effect + "_di"; }

// The bonus is worked out from the damage as it stands and written back, so a repeated call builds
// on an already raised value. Only defences that are in defenseVector at that moment are reached.
void strengthenDefences(int percent) {
    for (TileMapSprite* defence : hub().defenseVector) {
        SpriteModel* model = defence->getSpriteModel();
        const int damage = model->getPropertyForInt("damage");
        model->setProperty("damage", damage + rules::statueBonus(damage, percent));
    }
}

}  // namespace

void TileMapSprite::updateItemState() {
    if (model_->name() == "statue_cannon") strengthenDefences(getSpriteDataFromUserData("effect").asInt());
    for (const auto& [statue, effect] : kHalos) {
        if (model_->name() != statue) continue;
        addLoopingEffect(this, effect, {}, kInFrontZ);
        addLoopingEffect(this, backHalf(effect), {}, kBehindZ);
    }
}

// Runs after a finished level, a cancelled upgrade and a restored record, so the visuals are kept
// or replaced here rather than stacked.
void TileMapSprite::addExtEffect() {
    const std::string& name = model_->name();
    const int level = model_->level();
    if (name == "twomode_gun") {
        addRifleman();
    } else if (name == "iron_plant") {
        // Level 6 reads index 5 and lifts the smoke by 2. The clamp lets level 0 share the first
        // entry and levels above 10 the last.
        keepWorkingEffect("tieguan", {0, kChimneyLift[std::clamp<int>(level, 1, std::size(kChimneyLift)) - 1]});
    } else if (name == "base") {
        keepWorkingEffect("base");
    } else if (name == "laboratory") {
        keepWorkingEffect(!isLvUping() ? nullptr : level <= 2 ? "barracks" : "barracks2");
    } else if (name == "barracks") {
        // A null effect stops the animation, so the barracks appear at work only while their queue
        // has a waiting entry.
        keepWorkingEffect(!hasWaitingEntry() ? nullptr : level <= 7 ? "bingying" : "bingying2");
    } else if (isTurret(name) && level >= 1 && level <= kHighestLevelBadge) {
        addLevelBadge();
        SpriteAI::shareAI()->addSpriteWithCommand(this, SpriteAiCommand::create(SpriteAiType::TurretStandBy));
    }
}

// An effect that is already running keeps its animation and place; another name or position takes
// hold only after a null has removed it.
void TileMapSprite::keepWorkingEffect(const char* effect, Vec2 where) {
    if (!effect) {
        // The exchange empties the member along with the removal, so no pointer to the removed
        // node stays behind.
        removeChild(std::exchange(extEffect_, nullptr));
    } else if (!extEffect_) {
        extEffect_ = addLoopingEffect(this, effect, where, kWorkZ);
    }
}

void TileMapSprite::addRifleman() {
    removeRifleman();
    twomodeGunNode_ = addAt(make<ZornClipSprite>(), {0, 60}, kFigureZ);
    twomodeGunNode_->loopClip("Animation/army/rifleman.xml", "wait_ld");
}

void TileMapSprite::removeRifleman() { removeChild(std::exchange(twomodeGunNode_, nullptr)); }

void TileMapSprite::addLevelBadge() {
    removeChild(levelBadge_);
    levelBadge_ = addAt(Sprite::create(fmt::format("def_lv/{}.png", model_->level())),
                        model_->builder_clacAnchorOffset() + Vec2{0, 18}, kLevelBadgeZ);
}

void TileMapSprite::upgradeAnim() {
    deselect();
    grantExperience(getSpriteLvDataFromUserData("gifts"));

    const std::string effect = model_->name() == "wall" ? "shengjiqiang" : "shengji";
    addEffect(this, effect, {}, kInFrontZ);
    addEffect(this, backHalf(effect), {}, kBehindZ);
    // Every way of finishing passes through here, which is why the worker is freed in this method
    // and not by the callers.
    hub().releaseWorker(this);

    if (model_->name() == "base") {
        updateSearchPrice();
    } else if (model_->name() == "camp") {
        // More camp space may let stalled barracks go on. Training is resumed first because the
        // badges depend on the barracks' countdowns and on the space in use.
        hub().allBarracksTraining();
        for (TileMapSprite* barracks : hub().barracksVector) barracks->updateWorkState(true);
        for (TileMapSprite* camp : hub().campVector) camp->updateWorkState(true);
    }
}

void TileMapSprite::grantExperience(const Json& gifts) {
    const int experience = gifts["common"]["exp"].asInt();
    hub().getMap_layer()->addNumEffect(experience, "z2", position());
    hub().addExp(experience);
}

void TileMapSprite::updateSearchPrice() const {
    // The list begins with level 1, so level 3 reads index 2. Where there is no entry, the earlier
    // price stays in force.
    const Json& price = hub().getDataFromUserData("attack", "use_iron_find")[model_->level() - 1];
    if (!price.isNull()) hub().setFindBattleIron(price.asInt());
}

void TileMapSprite::destroyAnim() {
    // Both branches below set one of these states, so a second call does nothing and the listener
    // hears of the loss once.
    if (model_->state() == "destroyed" || model_->state() == "die") return;
    if (removeListener_) removeListener_->removeBuildSprite(this, false);
    model_->type() == "soldiers" ? destroyTroop() : destroyBuilding();
}

void TileMapSprite::destroyTroop() {
    setState("die");
    const std::string& name = model_->name();
    // Machines blow up through the particle callback; other troops play a dying clip whose end
    // also removes the sprite.
    if (name == "tank" || name == "airplane" || name == "airship") {
        addEffect(this, "jixiezha", {}, kFigureZ, {this, &TileMapSprite::callback_destroy_particle});
        return;
    }
    addChild(make<ZornClipSprite>(), kFigureZ)
        ->runAction(act::sequence({zorn::clip("Animation/effect/die.xml", "die"),
                                   act::call({this, &TileMapSprite::callback_destroyAntDelete})}));
}

// The effect is a child of this sprite, so it is dealt with first and removeSelf comes last.
void TileMapSprite::callback_destroyAntDelete(Node* effect) {
    callback_destroy(effect);
    removeSelf();
}

// The building is not taken off the map here but remains in its destroyed state. Only the front
// half of the explosion carries a callback.
void TileMapSprite::destroyBuilding() {
    addEffect(this, "jianzhuzha", {}, kInFrontZ, {this, &TileMapSprite::callback_destroy_particle});
    addEffect(this, "jianzhuzha_di", {}, 0);
    setState("destroyed");
    hub().getMap_layer()->shakeScreen(0.1f, 4);
    // The rifleman and the work animation are separate children, which the change of state alone
    // would not remove.
    removeRifleman();
    keepWorkingEffect(nullptr);
}

void TileMapSprite::playPutdownEffect() { hub().playEffect("building_putdown"); }

void TileMapSprite::playClickEffect() { hub().playEffect("building_click"); }

void TileMapSprite::playDestroyEffect() {
    // Troops have a sound each, so a tank plays "tank_destroy", while everything else shares one
    // explosion.
    hub().playEffect(model_->type() == "soldiers" ? model_->name() + "_destroy" : "building_explosion");
}
