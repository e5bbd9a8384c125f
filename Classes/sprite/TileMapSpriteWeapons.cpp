// Bullets, flames, shells and bombs. Each ends in a hit, which is what schedules the next attack.
#include <fmt/core.h>

#include "ParticleSystemManager.h"
#include "actions/Actions.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "scene/Emitter.h"
#include "scene/Sprite.h"
#include "sprite/Muzzles.h"
#include "sprite/TileMapSprite.h"
#include "sprite/Turrets.h"

using namespace engine;

namespace {

constexpr char kBulletPicture[] = "Animation/bullet/rifleman_bullet.png";
constexpr char kRiflemanClips[] = "Animation/army/rifleman.xml";
constexpr int kExplosionZ = 100, kFlameZ = 10000;

/// How far above its position an aircraft is drawn.
constexpr float kFlightHeight = 110;
constexpr float kBulletSpeed = 480, kMachineGunBulletSpeed = 960;
/// A hero's shot that would be in the air for less than this is not shown.
constexpr float kShortestFlight = 0.1f;
constexpr float kTurnStepSeconds = 0.02f;
constexpr int kBurstShots = 4;
constexpr float kBurstInterval = 0.1f;
constexpr float kCannonLeastRange = 160, kShellSeconds = 2, kSplashRadius = 28;
constexpr float kBombSeconds = 1;

Node* ground() { return hub().getMap_layer()->getSpriteNode(); }

Vec2 jitter() {
    constexpr float kMost = 10;
    // A fraction of 0.25 becomes -0.5 and so an offset of -5.
    const float x = (Random::fraction() * 2 - 1) * kMost;
    return {x, (Random::fraction() * 2 - 1) * kMost};
}

void explodeAt(Vec2 point) {
    constexpr int kLayers = 4, kGroundRing = 2;
    for (int layer = 1; layer <= kLayers; ++layer) {
        auto* burst = create<Emitter>(fmt::format("Animation/effect/attack_{}.plist", layer));
        // The second layer is squeezed in height, so that it looks like a ring lying on the
        // ground.
        if (layer == kGroundRing) burst->setScaleY(0.65f);
        ground()->addAt(burst, point, kExplosionZ);
    }
}

}  // namespace

// Changes the point in place. Units with other names are aimed at where they stand.
void TileMapSprite::targetOffsetPoint(const TileMapSprite* target, Vec2& point) {
    const std::string& name = target->getSpriteModelName();
    if (name == "airship" || name == "airplane" || name == "medicalballoon") point.y += kFlightHeight;
}

Vec2 TileMapSprite::aimPoint() const {
    // Reads target_ without a test, so the caller must have a target.
    Vec2 point = target_->position();
    targetOffsetPoint(target_, point);
    return point;
}

// --- Bullets and flames ---

void TileMapSprite::shotBullet() {
    if (!target_) return;
    const std::string& name = model_->name();
    const std::string& direction = model_->getPropertyForStr("direct");
    const auto shoot = [&](Vec2 muzzle, float speed) { launch(Sprite::create(kBulletPicture), muzzle, speed); };

    // Asked before isHero_, so that a hero of this name throws flames too instead of shooting an
    // arrow. A name matched by none of the branches shoots nothing.
    if (name == "flamethrower") {
        throwFlame((isHero_ ? muzzle::ofHero(direction) : muzzle::ofSmallArms(direction)) + jitter());
    } else if (isHero_) {
        shootArrow(muzzle::ofHero(direction) + jitter());
    } else if (name == "rifleman") {
        shoot(muzzle::ofRifleman(direction) + jitter(), kBulletSpeed);
    } else if (name == "twomode_gun") {
        shoot(riderOffset() + muzzle::ofSmallArms(direction) + jitter(), kBulletSpeed);
    } else if (name == "machine_gun") {
        shoot(muzzle::ofMachineGun(turretAngle()) + jitter(), kMachineGunBulletSpeed);
    }
}

void TileMapSprite::shootArrow(Vec2 muzzle) {
    // At a speed of 480, 0.1 seconds is a distance of 48, so a target nearer than that is hit at
    // once and no arrow is made.
    if (distance(position(), target_->position()) / kBulletSpeed < kShortestFlight) return attacked();
    const bool isArmed = model_->getPropertyForBool("HERO_SKILL_CAST");
    // With the skill armed, an empty node carries the looping effect in place of the arrow's
    // picture and flies the same way.
    Node* arrow = isArmed ? make<Node>() : Sprite::create("Animation/bullet/hero_arrow.png");
    if (isArmed) addLoopingEffect(arrow, "ljx_relly", {}, 100);
    launch(arrow, muzzle, kBulletSpeed);
}

void TileMapSprite::launch(Node* projectile, Vec2 muzzle, float speed) {
    // The projectile becomes a child of this sprite, so its goal is given relative to the sprite.
    // The flight time uses the distance between the two positions, without the height of an
    // aircraft: 240 at a speed of 480 takes half a second.
    const Vec2 goal = aimPoint() - position();
    const float seconds = distance(position(), target_->position()) / speed;
    addAt(projectile, muzzle)->setRotation(DataManager::getRotateByPointToPoint(muzzle, goal));
    projectile->runAction(
        act::sequence({act::moveTo(seconds, goal), act::call({this, &TileMapSprite::callback_shotBullet})}));
}

void TileMapSprite::throwFlame(Vec2 muzzle) {
    // The flame is put on the ground node and not on this sprite, which is why the sprite's
    // position is added to the muzzle.
    addEffect(ground(), "penhuo", position() + muzzle, kFlameZ)
        ->setRotation(DataManager::getRotateByPointToPoint(position(), target_->position()));
    attacked();
}

void TileMapSprite::callback_shotBullet(Node* bullet) {
    // Taken away before the fight is checked, so that no bullet is left hanging when the battle
    // ends during its flight.
    bullet->removeFromParent();
    if (!hub().getIsFighting()) return;

    const std::string& name = model_->name();
    if (name == "airship") hub().getMap_layer()->shakeScreen(0.05f, 2);
    if (twomodeGunNode_) {
        twomodeGunNode_->stopAllActions();
        twomodeGunNode_->loopClip(kRiflemanClips, "stand_" + model_->getPropertyForStr("direct"));
    }
    // The machine gun fires four bullets a burst and has already called continueAttack once for
    // them. Its bullets therefore damage the target directly, as attacked() would schedule another
    // attack for each.
    if (name != "machine_gun") {
        attacked();
    } else if (target_) {
        target_->attacked(model_->getPropertyForInt("damage"));
    }
}

Vec2 TileMapSprite::riderOffset() const { return twomodeGunNode_ ? twomodeGunNode_->position() : Vec2{}; }

void TileMapSprite::towmodeGunFire() {
    const std::string direction = DataManager::getDirectByPoint(position() + riderOffset(), aimPoint());
    // Stored before shotBullet runs, because that reads the direction to find the muzzle.
    model_->setProperty("direct", direction);
    if (twomodeGunNode_) {
        twomodeGunNode_->stopAllActions();
        twomodeGunNode_->playClip(kRiflemanClips, "atk_" + direction);
    }
    shotBullet();
}

// --- Turrets ---

bool TileMapSprite::turnTurretTo(int goal, void (TileMapSprite::*tryAgain)()) {
    // The angle must meet the goal exactly. With steps of 20 from 40 to 100 the turret passes 60
    // and 80 and returns true on the fourth call. A goal that is not a whole number of steps away
    // would never be met.
    if (turretAngle() == goal) return true;
    model_->setProperty("machinegunrotation", turnedToward(turretAngle(), goal, turretStep(model_->name())));
    setState("normal");
    // The attack is tried again from its beginning, so a lost target ends the turning and a moving
    // one gets a new goal.
    runAction(act::sequence({act::delay(kTurnStepSeconds), act::call({this, tryAgain})}));
    return false;
}

void TileMapSprite::machine_gun() {
    if (!target_) return;
    if (!turnTurretTo(DataManager::getMachine_gunRotate(position(), aimPoint()), &TileMapSprite::machine_gun)) return;

    setState("atk");
    // throwFlame ends in attacked(), so the tower leaves here and does not reach continueAttack
    // below.
    if (model_->name() == "fire_tower") return throwFlame(muzzle::ofFireTower(turretAngle()));
    Action* shot = act::sequence({act::call({this, &TileMapSprite::shotBullet}), act::delay(kBurstInterval)});
    runAction(act::repeat(shot, kBurstShots));
    continueAttack();
}

void TileMapSprite::cannon() {
    if (!target_) return;
    if (!turnTurretTo(DataManager::getCannon_Rotate(position(), aimPoint()), &TileMapSprite::cannon)) return;

    const bool lobsShells = model_->name() == "cannon";
    // Checked only once the barrel points at the target. Of the buildings that come here, just the
    // one named "cannon" has a least range, and the others hit without a shell.
    if (lobsShells && distance(position(), target_->position()) < kCannonLeastRange)
        return model_->setProperty("isOutOfAttackRand", true);
    setState("atk");
    lobsShells ? lobShell() : attacked();
}

void TileMapSprite::lobShell() {
    const Vec2 start = position() + muzzle::ofCannon(turretAngle());
    const Vec2 end = aimPoint();
    // The middle of the path is raised by its whole length: from (0, 0) to (200, 0) the summit is
    // (100, 200), so long shots rise higher.
    const Vec2 summit = (start + end) / 2 + Vec2{0, static_cast<int>(distance(start, end))};

    // The shell flies on the ground node toward the point aimed at when it was fired. It does not
    // follow a target that walks on.
    auto* shell = ground()->addAt(make<ZornClipSprite>(), start);
    shell->setScale(0.8f);
    shell->loopClip("Animation/bullet/cannon_bullet.xml", "cannon_bullet");
    shell->runAction(act::sequence(
        {act::bezierTo(kShellSeconds, start, summit, end), act::call({this, &TileMapSprite::callback_cannon})}));
}

void TileMapSprite::callback_cannon(Node* shell) {
    // Read before the shell is removed, after which it may no longer exist.
    const Vec2 impact = shell->position();
    shell->removeFromParent();
    hub().getMap_layer()->shakeScreen(0.1f, 4);
    explodeAt(impact);

    const int damage = model_->getPropertyForInt("damage");
    // Whoever stands within 28 of the impact is hit, which need not include the unit aimed at. The
    // fight is checked anew for each unit, as an earlier hit may have ended it.
    for (auto* unit : DataManager::getAttackRangeSpriteVector(hub().groundArmySpriteVector, impact, kSplashRadius))
        if (hub().getIsFighting()) unit->attacked(damage);
    // The units were hit directly and not through this cannon's attacked(), so the next attack is
    // asked for here, even if nobody was struck.
    continueAttack();
}

void TileMapSprite::callback_xTower() {
    if (!target_) return;
    addEffect(target_, "dianji", {}, kFlameZ);
    attacked();
}

// --- Bombs ---

void TileMapSprite::airship() {
    // The bomb starts at the height at which the aircraft is drawn, behind it, and falls to the
    // sprite's own position.
    Node* bomb = addAt(Sprite::create("Animation/army/airship_bomb.png"), {0, kFlightHeight}, -1);
    bomb->runAction(act::sequence(
        {act::sineIn(act::moveTo(kBombSeconds, {})), act::call({this, &TileMapSprite::callback_airship})}));
}

void TileMapSprite::callback_airship(Node* bomb) {
    callback_shotBullet(bomb);
    // The bomb is already removed by the line above. It had fallen to this sprite's position, so
    // the explosion goes there.
    explodeAt(position());
}

void TileMapSprite::bomber() {
    // The hit comes first, while the unit is still alive and has its target.
    attacked();
    isAlive_ = false;
    model_->setProperty("hitpoints", 0);
    fall();
}
