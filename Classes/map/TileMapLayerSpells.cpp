// The four spells: a bomb, smoke, a decoy tank and acid.
#include <fmt/core.h>

#include <algorithm>

#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "scene/Sprite.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// These names serve as table keys and as parts of file names: dropBomb turns "skill_1" into
// "Animation/bullet/skill_1_bullet.png".
constexpr char kBomb[] = "skill_1", kSmoke[] = "skill_2", kDecoy[] = "skill_3", kAcid[] = "skill_4";
constexpr int kSpellZ = 1000, kAcidZ = 10000;
constexpr float kFallHeight = 300, kFallSeconds = 1.5f;
constexpr float kSmokeRiseSeconds = 0.5f;
constexpr int kThickestSmoke = 5;
/// The decoy is a tank of the spell's level plus this.
constexpr int kDecoyLevels = 30;

const Json& valueOf(const char* spell, const char* key) { return hub().getMagicLvDataFromUserData(spell, key); }

SpriteModel* modelAt(const char* type, const char* name, Vec2 point) {
    return SpriteModel::createWithArmyBarracks(Json::object({{"type", type}, {"name", name}}), point);
}

/// What comes down after the battle has been reported does no harm.
void damageAll(const SpriteList& objects, int damage) {
    if (!hub().getIsFighting()) return;
    for (TileMapSprite* object : objects) object->attacked(damage);
}

}  // namespace

// Only the decoy can fail, and createSkill_3 is called for no other name. Every other name gives
// true, even one that matches no spell.
bool TileMapLayer::castSpell(const std::string& name, Vec2 point) {
    if (name == kBomb) createSkill_1(point);
    if (name == kSmoke) createSkill_2(point);
    if (name == kAcid) createSkill_4(point);
    return name != kDecoy || createSkill_3(point);
}

void TileMapLayer::createSkill_1(Vec2 point) { dropBomb(kBomb, point, &TileMapLayer::callback_Skill_1); }

void TileMapLayer::createSkill_2(Vec2 point) { dropBomb(kSmoke, point, &TileMapLayer::callback_Skill_2); }

void TileMapLayer::createSkill_4(Vec2 point) { dropBomb(kAcid, point, &TileMapLayer::callback_Skill_4); }

// The bomb starts kFallHeight above its target and falls for kFallSeconds. What it hits is decided
// by onImpact on landing, not when the spell is cast.
void TileMapLayer::dropBomb(const char* spell, Vec2 point, void (TileMapLayer::*onImpact)(Vec2)) {
    // Captures copies, since it runs long after dropBomb has returned.
    const auto land = [=, this] {
        shakeScreen(0.1f, 4);
        (this->*onImpact)(point);
    };
    Node* bomb = Sprite::create(fmt::format("Animation/bullet/{}_bullet.png", spell));
    groundNode_->addAt(bomb, point + Vec2{0, kFallHeight}, kSpellZ);
    bomb->runAction(act::sequence(
        {act::easeOut(act::moveTo(kFallSeconds, point), 0.5f), act::call({this, land}), act::removeSelf()}));
}

// --- The bomb ---

void TileMapLayer::callback_Skill_1(Vec2 impact) {
    addEffect(groundNode_, "hebao", impact, kSpellZ);
    // The mark on the ground lies at z 0, the burst above it at kSpellZ.
    addEffect(groundNode_, "hebao_di", impact, 0);
    hub().playEffect("skill_1_attack");
    const int radius = hub().getSpritePropertyInt("special", kBomb, "attack_range");
    // Figures are never put in allSpriteVector, so the bomb hits buildings, walls and scenery but
    // no troops. The damage is the same at every distance within the radius.
    damageAll(DataManager::getAttackRangeSpriteVector(hub().allSpriteVector, impact, radius),
              valueOf(kBomb, "damage").asInt());
}

// --- Smoke ---

void TileMapLayer::callback_Skill_2(Vec2 impact) {
    // The level picks only the picture: level 0 still shows yanwu_1, and level 7 shows yanwu_5.
    // The range comes from the spell's own data.
    const int thickness = std::clamp(hub().getArmyLv(kSmoke), 1, kThickestSmoke);
    addEffect(groundNode_, fmt::format("yanwu_{}", thickness), impact, kSpellZ);
    const SpriteList defences =
        DataManager::getAttackRangeSpriteVector(hub().defenseVector, impact, valueOf(kSmoke, "attack_range").asFloat());
    // The smoke is still seen when it reaches no defence; only the timers are left out.
    if (defences.empty()) return;
    runAction(
        act::sequence({act::delay(kSmokeRiseSeconds), act::call({this, [=, this] { skillTimeBegain(defences); }})}));
}

// Marks the defences in two ways and hands the same list to skillTimeOver after work_time. The
// closure keeps its own copy, as the caller's list is gone by then.
void TileMapLayer::skillTimeBegain(const SpriteList& defences) {
    skill2AttackOutofArea(defences);
    setVectorisInvalid(defences, true);
    runAction(act::sequence(
        {act::delay(valueOf(kSmoke, "work_time").asFloat()), act::call([defences] { skillTimeOver(defences); })}));
}

void TileMapLayer::skill2AttackOutofArea(const SpriteList& defences) {
    for (TileMapSprite* defence : defences) defence->getSpriteModel()->setProperty("isOutOfAttackRand", true);
}

void TileMapLayer::setVectorisInvalid(const SpriteList& objects, bool isInvalid) {
    for (TileMapSprite* object : objects) object->getSpriteModel()->isInvalid = isInvalid;
}

// --- The decoy, which the battle AI knows only as a target ---

bool TileMapLayer::buildShallowTank(Vec2 point) {
    if (!checkDropTile(tiles::at(point))) return false;
    SpriteModel* model = modelAt("soldiers", "tank", point);
    model->setProperty("lv", hub().getArmyLv(kDecoy) + kDecoyLevels);
    addUnit("Animation/army/super_", model);
    // Set after addUnit, so that no damage written while the unit is being added can remain.
    model->setProperty("damage", 0);
    return true;
}

// --- Acid ---

void TileMapLayer::callback_Skill_4(Vec2 impact) {
    groundNode_->addAt(make<zorn::ZornClipSprite>(), impact, kSpellZ)
        ->runAction(act::sequence({zorn::clip("Animation/effect/skill_4_effect.xml", "attack"), act::removeSelf()}));
    addEffect(groundNode_, "fushi", impact, kAcidZ);

    SpriteModel* model = modelAt("special", kAcid, impact);
    // The cloud is an invisible sprite. Its model keeps the numbers of this one cast, and its node
    // runs the timer between strikes. It enters none of the hub's lists.
    TileMapSprite* cloud = groundNode_->addChild(createMapObject(TileMapSprite::kArmyClips, model));
    cloud->setVisible(false);
    model->setProperty("work_time", valueOf(kAcid, "work_time").asInt());
    // An interval of 0 would never move Current_time forward, and the strikes would have no end in
    // time.
    model->setProperty("attack_speed", std::max(1, valueOf(kAcid, "attack_speed").asInt()));
    model->setProperty("damage", valueOf(kAcid, "damage").asInt());
    callback2_Skill_4(cloud);
}

// The walls are chosen once, when the acid lands; later strikes work through this same list.
void TileMapLayer::callback2_Skill_4(TileMapSprite* cloud) {
    const int radius = valueOf(kAcid, "attack_range").asInt();
    const SpriteList walls = DataManager::getAttackRangeSpriteVector(hub().wallVector, cloud->position(), radius);
    for (TileMapSprite* wall : walls) wall->playerAcidAttackAnim();
    cloud->getSpriteModel()->setProperty("Current_time", 0);
    callback4_Skill_4(cloud, walls);
}

// Strikes at once and then after every interval. With a work_time of 10 and an attack_speed of 3,
// strikes fall at 0, 3, 6 and 9; the next call finds 12 and stops. The list is passed by value, so
// each round hands on its own shortened copy.
void TileMapLayer::callback4_Skill_4(TileMapSprite* cloud, SpriteList walls) {
    SpriteModel* model = cloud->getSpriteModel();
    const int elapsed = model->getPropertyForInt("Current_time");
    const int interval = model->getPropertyForInt("attack_speed");
    if (elapsed >= model->getPropertyForInt("work_time")) return;
    model->setProperty("Current_time", elapsed + interval);

    Skill_4(walls, model->getPropertyForInt("damage"));
    if (walls.empty()) return;
    cloud->runAction(act::sequence({act::delay(interval), act::call([=] { callback4_Skill_4(cloud, walls); })}));
}

// Walls that died are dropped right after the strike, because the next one comes an interval
// later, when their sprites may be gone. An emptied list ends the rounds early.
void TileMapLayer::Skill_4(SpriteList& walls, int damage) {
    damageAll(walls, damage);
    std::erase_if(walls, [](const TileMapSprite* wall) { return wall->isDead(); });
}
