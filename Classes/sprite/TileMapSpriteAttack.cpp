// The attack cycle that troops, heroes and defences share, and what a hit does to the one who takes it.
#include <fmt/core.h>

#include <algorithm>

#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "ai/AIControler.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// Tag of the action that waits to strike, by which scheduleHit finds the hit it replaces.
constexpr int kPendingHit = 9871;
constexpr int kSparkZ = 100, kChargeZ = 10000;
constexpr float kSparkScatter = 30;
constexpr int kSparkKinds = 4;
enum HeroType { kSwordHero, kHammerHero, kArcherHero };

void addToTakings(ResourceType kind, int amount) {
    kind == ResourceType::Oil ? hub().setRobOil(hub().getRobOil() + amount)
                              : hub().setRobIron(hub().getRobIron() + amount);
}

/// Half of the buildings earn a star, all of them another, and the main base one of its own.
void scoreDestruction(const TileMapSprite& fallen) {
    const int total = hub().getRobPer_A();
    if (total <= 0) return;
    // Whole-number division rounds down: with 21 of 40 buildings gone the result is 52, which
    // gives one star below; 99 still gives one, and two need the full 100.
    const int percentage = (total - static_cast<int>(hub().buildingVector.size())) * 100 / total;
    hub().setRobPer(percentage);
    hub().setRobStar(percentage / 50);
    if (fallen.getSpriteModelName() == "base") hub().setRobStarBase(1);
}

}  // namespace

int TileMapSprite::getAttackGain() const {
    if (model_->type() == "defense") return 0;
    return model_->getSpriteWorkMode() == "ground" ? 150 : 50;
}

void TileMapSprite::playAttackEffect() { hub().playEffect(model_->name() + "_attack"); }

void TileMapSprite::attack(TileMapSprite* target) {
    // Both stop all actions. A clip that lasts must start again, or a unit dropped within reach would show nothing yet.
    model_->state() == "atk" ? stopAllActions() : showState();
    setTarget(target);
    // Must come after the stop above, which would cancel the hit. With an atk_speed of 2000 the
    // first hit is due after 1 second and the next one 2 seconds after that has landed. A null
    // target just ends the old attack.
    if (target && target->isCanAttack()) scheduleHit(attackPeriod() / 2);
}

float TileMapSprite::attackPeriod() const { return static_cast<float>(model_->getPropertyForInt("atk_speed") * 0.001); }

// The waiting hit is dropped before the type is checked, so at most one is pending and two calls
// in a row do not start two attack cycles.
void TileMapSprite::scheduleHit(float seconds) {
    stopActionByTag(kPendingHit);
    if (!isFigure() && model_->type() != "defense") return;
    runAction(act::sequence({act::delay(seconds), act::call({this, &TileMapSprite::callbackAtk})}), kPendingHit);
}

// The checks are repeated here because the target may have fallen or the battle ended during the
// delay. An early return ends the cycle, as the next hit is scheduled by continueAttack once this
// one has landed.
void TileMapSprite::callbackAtk() {
    if (!target_ || !hub().getIsFighting()) return;
    if (target_->isDead() || isDead()) {
        if (model_->name() == "medicalballoon") reportCureOver();
        return;
    }
    const std::string& targetState = target_->model_->state();
    if (targetState == "destroyed" || targetState == "die") return;

    playAttackEffect();
    isHero_ ? useHeroWeapon() : useWeapon();
}

void TileMapSprite::useHeroWeapon() {
    // Comes before the strike, so that a skill armed here already counts in the HeroSkill call of
    // this hit.
    HeroSkillCast();
    // Writing the state stops all actions, so it must precede the strike: attacked schedules the
    // next hit at once, and a later write would cancel it.
    setState("atk_");
    const int heroType = model_->getPropertyForInt("hero_type");
    if (heroType == kSwordHero || heroType == kHammerHero) attacked();
    if (heroType == kArcherHero) shotBullet();
}

void TileMapSprite::useWeapon() {
    struct Weapon {
        std::string_view name;
        void (TileMapSprite::*fire)();
        bool showsSwing = false;
    };
    static constexpr Weapon kWeapons[] = {
        {"swordman", &TileMapSprite::attacked, true},
        {"engineer", &TileMapSprite::attacked, true},
        {"tank", &TileMapSprite::attacked, true},
        {"airplane", &TileMapSprite::attacked, true},
        {"rifleman", &TileMapSprite::shotBullet, true},
        {"flamethrower", &TileMapSprite::shotBullet, true},
        {"airship", &TileMapSprite::airship},
        {"bomber", &TileMapSprite::bomber},
        {"medicalballoon", &TileMapSprite::callbackCure},
        {"twomode_gun", &TileMapSprite::towmodeGunFire},
        {"machine_gun", &TileMapSprite::machine_gun},
        {"fire_tower", &TileMapSprite::machine_gun},
        {"cannon", &TileMapSprite::cannon},
        {"antiaircraft_gun", &TileMapSprite::cannon},
        {"x_tower", &TileMapSprite::chargeXTower},
    };
    // A kind without a row in the table hits its target directly, with no projectile and no change
    // of state.
    const Weapon* weapon = std::ranges::find(kWeapons, std::string_view(model_->name()), &Weapon::name);
    if (weapon == std::end(kWeapons)) return attacked();
    if (weapon->showsSwing) setState("atk_");
    (this->*weapon->fire)();
}

void TileMapSprite::chargeXTower() { addEffect(this, "dianta", {}, kChargeZ, {this, &TileMapSprite::callback_xTower}); }

void TileMapSprite::continueAttack() {
    if (!target_ || isDead() || !hub().getIsFighting()) return;
    // A bullet may land after its shooter has been sent on; the next shot would stop him there for good.
    if (model_->state() == "move_") return;

    // Buildings stay put, so the distance is checked for units alone. Out of range no hit is
    // scheduled; the controller, if there is one, is told to drop the target.
    if (target_->isUnit && distance(position(), target_->position()) > model_->getAttackLenght()) {
        if (aiControler_) aiControler_->dropTarget();
    } else if (!model_->getPropertyForBool("isOutOfAttackRand")) {
        scheduleHit(attackPeriod());
    }
}

void TileMapSprite::attacked() {
    // The whole hit works on this copy, as target_ is a weak reference that can become null on the
    // way when the target falls.
    TileMapSprite* target = target_;
    if (!target || !hub().getIsFighting()) return;
    int damage = model_->getPropertyForInt("damage");
    // A damage of 20 with a prefer_damage of 3 becomes 60 against the preferred type. The hero's
    // bonus comes later and is not multiplied.
    if (getSpriteModelTarget() == target->getSpriteModelType()) damage *= model_->getPropertyForInt("prefer_damage");
    target->beAttackAnim(this);
    if (isHero_) HeroSkill(damage);
    if (!target->attacked(damage)) continueAttack();
}

void TileMapSprite::beAttackAnim(const TileMapSprite* attacker) {
    if (model_->type() == "soldiers") return;
    float chance[5];
    std::ranges::generate(chance, Random::fraction);
    if (attacker->model_->name() == "tank" || attacker->model_->name() == "airship") return;

    // The difference of two fractions lies between -1 and 1 and is mostly small, so sparks gather
    // around the object's origin: 0.8 and 0.3 give 15 pixels.
    const Vec2 where = Vec2{chance[1] - chance[2], chance[3] - chance[4]} * kSparkScatter;
    // A fraction of 0.6 picks effect_2; one of exactly 1 would give 4, which the limit lowers to
    // the last kind, 3.
    const int kind = std::min(kSparkKinds - 1, static_cast<int>(chance[0] * kSparkKinds));
    Action* spark = zorn::clip("Animation/effect/effect_attack.xml", fmt::format("effect_{}", kind));
    addAt(make<ZornClipSprite>(), where, kSparkZ)->runAction(act::sequence({spark, act::removeSelf()}));
}

bool TileMapSprite::attacked(int damage) {
    const int before = model_->getPropertyForInt("hitpoints");
    // An object that has already fallen yields no loot and no score a second time, but the
    // attacker still learns that it is gone.
    if (before <= 0) return true;
    const int hitpoints = std::max(0, before - damage);
    isAlive_ = hitpoints > 0;

    // The casts matter, as whole-number division would give 0 for anything below full health. With
    // 300 of 400 points left the share is 0.75.
    giveUpLoot(static_cast<float>(hitpoints) / static_cast<float>(model_->getPropertyForInt("maxHP")));
    model_->setProperty("hitpoints", hitpoints);
    SpriteList& damaged = hub().attackedSpriteVector;
    // Each damaged building is listed once, however often it is hit, and the final hit counts too.
    if (!isFigure() && std::ranges::find(damaged, this) == damaged.end()) damaged.push_back(this);
    if (isAlive_) return false;

    playDestroyEffect();
    fall();
    return true;
}

void TileMapSprite::fall() {
    destroyAnim();
    if (!isUnit) scoreDestruction(*this);
    if (!battleListenler_) return;
    isUnit ? battleListenler_->destroyArmy(this) : battleListenler_->destroyDefence(this);
}

/// A building keeps the share of its stock that matches the hit points it has left.
void TileMapSprite::giveUpLoot(float shareLeft) {
    const auto plunder = [&](ResourceType kind, const char* stock, const char* fullStock) {
        // Measured against the full stock, not the current one, so that repeated hits do not
        // compound. From 1000, a share of 0.75 keeps 750 and takes 250; a later 0.5 keeps 500 and
        // takes 250 more.
        const int kept = static_cast<int>(static_cast<float>(model_->getPropertyForInt(fullStock)) * shareLeft);
        const int taken = model_->getPropertyForInt(stock) - kept;
        if (taken > 0 || model_->name() != "base") getResourceEffect(1, kind);
        addToTakings(kind, taken);
        model_->setProperty(stock, kept);
    };
    const std::string& name = model_->name();
    if (name == "oil_field" || name == "oil_refinery") {
        plunder(ResourceType::Oil, "resources", "resources_max");
    } else if (name == "iron_ore" || name == "iron_plant") {
        plunder(ResourceType::Iron, "resources", "resources_max");
    } else if (name == "base") {
        plunder(ResourceType::Iron, "iron", "max_iron");
        plunder(ResourceType::Oil, "oil", "max_oil");
    }
}
