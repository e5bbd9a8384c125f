// What fighters do besides dealing damage: a balloon's healing and the heroes' skills.
#include <algorithm>

#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kSkillZ = 100, kTopZ = 10000;
constexpr float kHealingRadius = 56;

/// The first two add to one hit, the last to every hit for some seconds.
constexpr std::string_view kWhirlwind = "1", kMeteorArrow = "2", kThunder = "3";

// A unit without wounds is simply set to maxHP. With maxHP 100, hitpoints 95 and amount 8 the sum
// of 103 is cut to 100. A unit that ends up full returns before the effects, so they show only
// while a wound remains.
void heal(TileMapSprite* unit, int amount) {
    SpriteModel* model = unit->getSpriteModel();
    const int maximum = model->getPropertyForInt("maxHP");
    const int healed =
        model->isHaveWounded() ? std::min(maximum, model->getPropertyForInt("hitpoints") + amount) : maximum;
    model->setProperty("hitpoints", healed);
    if (healed == maximum) return;
    addEffect(unit, "jiaxue", {}, kTopZ);
    addEffect(unit, "jiaxue_di", {}, -kTopZ);
}

int skillValue(const SpriteModel& hero, std::string_view key) {
    return hub().getSpriteLvPropertyInt("hero_skill", hero.getPropertyForStr("HERO_SKILL"), hero.level(), key);
}

}  // namespace

void TileMapSprite::cure(TileMapSprite* target) {
    setTarget(target);
    callbackCure();
}

// One round of healing: the effects start now, and continueCure follows after one attack period to
// heal and either come back here or end with reportCureOver. The wait is an action on the healer,
// so stopping its actions breaks the chain.
void TileMapSprite::callbackCure() {
    if (!target_ || !hub().getIsFighting()) return;
    hub().playEffect("add_hp");
    addEffect(target_, "zhiyu", {}, -kTopZ);
    addEffect(target_, "zhiyu_di", {}, kTopZ);
    runAction(act::sequence({act::delay(attackPeriod()), act::call({this, &TileMapSprite::continueCure})}));
}

void TileMapSprite::continueCure() {
    if (!target_) return reportCureOver();
    // Read before the healing below. The round that closes the last wound therefore still leads to
    // another, and that one finds nothing to heal and ends the cure.
    const bool neededHealing = !target_->isDead() && target_->model_->isHaveWounded();
    const Vec2 centre = target_->position();
    // The healer's damage is negated here, so a damage of -12 gives back 12 hitpoints to the
    // ground units around the target.
    for (auto* unit : DataManager::getAttackRangeSpriteVector(hub().groundArmySpriteVector, centre, kHealingRadius))
        heal(unit, -model_->getPropertyForInt("damage"));

    neededHealing&& distance(position(), centre) <= model_->getAttackLenght() ? callbackCure() : reportCureOver();
}

void TileMapSprite::reportCureOver() {
    if (battleListenler_) battleListenler_->cureOver(aiControler_);
}

void TileMapSprite::HeroSkillCast() {
    // An armed skill is not rolled for again until HeroSkill spends it and clears the flag.
    if (model_->getPropertyForBool("HERO_SKILL_CAST") || Random::below(100) > skillValue(*model_, "Proc")) return;
    addEffect(this, "relly", {}, kSkillZ);
    model_->setProperty("HERO_SKILL_CAST", true);

    const std::string& skill = model_->getPropertyForStr("HERO_SKILL");
    if (skill == kThunder) model_->setProperty("heroSkillCastTime", hub().getServerTime());
    if (skill == kWhirlwind) addEffect(this, "bfx_relly_" + model_->getPropertyForStr("direct") + "_di", {}, kSkillZ);
}

// Adds the bonus straight to the caller's damage. For most skills this hit also clears the flag.
// Thunder keeps it while its time lasts: armed at 100 with a Time of 5, a hit at 105 leaves it
// armed, and one at 106 still gets the bonus but clears it.
void TileMapSprite::HeroSkill(int& damage) {
    if (!model_->getPropertyForBool("HERO_SKILL_CAST")) return;
    damage += skillValue(*model_, "Base_Damage");

    const std::string& skill = model_->getPropertyForStr("HERO_SKILL");
    const long armedFor = hub().getServerTime() - model_->getPropertyForLong("heroSkillCastTime");
    if (skill == kThunder && armedFor <= skillValue(*model_, "Time")) {
        addEffect(this, "ls_relly_di", {}, -kSkillZ);
        addEffect(this, "ls_relly", {}, kSkillZ);
        return;
    }
    if (skill == kMeteorArrow && target_) addEffect(target_, "ljx_relly_bao", {}, kSkillZ);
    model_->setProperty("HERO_SKILL_CAST", false);
}

void TileMapSprite::playerAcidAttackAnim() { addEffect(this, "fushiqiang", {}, kTopZ); }
