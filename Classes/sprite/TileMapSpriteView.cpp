/*
 * Shows a SpriteModel's properties as a position, an animation and a health bar. setSpriteModel
 * binds the model, fills in values from the user data and registers the sprite as a listener. From
 * then on updateView answers a changed key by moving the sprite, redrawing the bar or calling
 * showState. showState picks a clip through showFigureState for figures and through
 * buildingAnimation for the rest, and the clips are read from the file that chooseClipFile settled
 * on.
 */
#include <algorithm>

#include "actions/Actions.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "scene/Sprite.h"
#include "sprite/TileMapSprite.h"
#include "sprite/Turrets.h"

using namespace engine;

namespace {

/// What scenery and unconfirmed buildings show, and what every building shows while it is at work.
constexpr char kPlainAnimation[] = "normal_lv1";
constexpr char kBusyAnimation[] = "building_lv1";

constexpr float kHpBarLingerSeconds = 2;
constexpr int kHealingSteps = 100;

/// Names come from the server and from other players' replays, and must not lead out of the clip folder.
bool isPlainFileName(const std::string& name) {
    // An empty name passes this test. Names such as "a/b" or "..x" fail it, while a single dot as
    // in "a.b" is accepted.
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

void TileMapSprite::setSpriteModel(SpriteModel* model) {
    model_ = model;
    model->setProperty("hp_height", getSpriteDataFromUserData("hp_height").asInt());
    if (isHero_) {
        model->setProperty("hero_type", getSpriteDataFromUserData("Model_ID").asInt());
        model->setProperty("HERO_SKILL", getSpriteDataFromUserData("Skill").asString());
        model->setProperty("HERO_SKILL_CAST", false);
    }
    // Must come before the first animation, since loopAnimation does nothing while clipFile_ is
    // empty.
    chooseClipFile();
    if (model->type() != "special") loopAnimation(firstAnimation());

    // Set by hand, because the sprite becomes a listener only below and updateView has not been
    // told of x and y.
    setPosition({model->getPropertyForInt("x"), model->getPropertyForInt("y")});
    reorder();
    model->addListener(this);

    const bool fights = isFigure() || model->type() == "defense" || model->type() == "special";
    if (fights || model->name() == "hero_altar" || (model->name() == "ally_fort" && !isBeingPlaced()))
        model->setProperty("attack_range", getSpriteDataFromUserData("attack_range").asInt());
    // A building still being placed gets neither a health bar nor combat values.
    if (isBeingPlaced()) return;
    if (!isScenery()) addHpBar();
    if (fights && model->level() != 0) copyCombatValues();
}

void TileMapSprite::copyCombatValues() {
    model_->setProperty("damage", getSpriteLvDataFromUserData("damage").asInt());
    model_->setProperty("atk_speed", getSpriteLvDataFromUserData("attack_speed").asInt());
    if (isFigure()) {
        model_->setProperty("move_speed", getSpriteLvDataFromUserData("move_speed").asInt());
        model_->setProperty("prefer_target", getSpriteDataFromUserData("prefer_target").asString());
        model_->setProperty("prefer_damage", getSpriteDataFromUserData("prefer_damage").asInt());
    } else if (model_->type() == "defense") {
        model_->setProperty("attack_mode", getSpriteDataFromUserData("attack_mode").asString());
    }
}

void TileMapSprite::updateView(std::string_view key, const std::string& value) {
    if (key == "x" || key == "y") {
        key == "x" ? setX(toFloat(value)) : setY(toFloat(value));
        // A selected sprite follows x and y but keeps its drawing order until it is moved while
        // not selected.
        if (!isSelected()) reorder();
    } else if (key == "hitpoints") {
        showHitpoints();
    } else if (key == "state") {
        showState();
    }
}

// --- Animations ---

void TileMapSprite::chooseClipFile() {
    const std::string name = isHero_ ? hub().getSpritePropertyStr("hero", model_->name(), "resource") : model_->name();
    // A refused name leaves clipFile_ as it was. If that is empty, animation gives null and
    // loopAnimation does nothing.
    if (isPlainFileName(name)) clipFile_ = filePath_ + name + ".xml";
}

Action* TileMapSprite::animation(const std::string& name) const {
    return clipFile_.empty() || name.empty() ? nullptr : zorn::clip(clipFile_, name);
}

void TileMapSprite::loopAnimation(const std::string& name) {
    if (!clipFile_.empty() && !name.empty()) loopClip(clipFile_, name);
}

std::string TileMapSprite::firstAnimation() {
    const std::string& state = model_->state();
    if (isBeingPlaced() || isScenery()) return kPlainAnimation;
    if (isFigure()) return DataManager::getArmySpriteStateByDirect(state, model_->getPropertyForStr("direct"));
    // Other states give an empty name, so a building bound in one of them starts without a looping
    // clip.
    if (state != "building" && state != "normal") return {};

    if (model_->name() == "machine_gun" && model_->level() == 0) return DataManager::getSpriteStateByLv(state, 0);
    // Set before buildingAnimation reads the angle to choose the turret's picture.
    if (isTurret(model_->name())) model_->setProperty("machinegunrotation", 0);
    return buildingAnimation();
}

std::string TileMapSprite::buildingAnimation() {
    const std::string& state = model_->state();
    if (isBeingPlaced() || isScenery()) return kPlainAnimation;
    if (state == "working") return kBusyAnimation;
    // Any other state is itself the name of a clip.
    if (state != "building" && state != "normal" && state != "atk") return state;

    if (model_->name() == "wall") return hub().getWallSpriteState(model_);
    if (!isTurret(model_->name())) return DataManager::getSpriteStateByLv(state, model_->level());
    // Must stay ahead of the last line, which would otherwise look for a barrel picture of a
    // turret under construction.
    if (state == "building") return kBusyAnimation;
    return DataManager::getMachinegunState(state, 1, model_->getPropertyForInt("machinegunrotation"));
}

void TileMapSprite::showState() {
    // A pulse stopped halfway would leave the sprite at whatever scale it had reached. The
    // question has to come first, because stopAllActions removes the action it looks for.
    if (actionByTag(kPulseAction)) setScale(1);
    stopAllActions();
    // showFigureState returns false for a state it has no clip for, and the figure is then shown
    // the way a building is.
    if (isFigure() && showFigureState()) return;
    if (model_->state() == "atk") {
        runAction(animation(buildingAnimation()));
    } else {
        loopAnimation(buildingAnimation());
    }
}

bool TileMapSprite::showFigureState() {
    const std::string& state = model_->state();
    const std::string& direction = model_->getPropertyForStr("direct");
    // Figure states end in an underscore and the direction completes the clip's name. A worker's
    // strike loops, while other figures strike once and go back to standing.
    const bool isHammering = state == "atk_" && model_->name() == "worker";
    if (state == "stand_" || state == "move_" || isHammering) {
        loopAnimation(state + direction);
    } else if (state == "atk_") {
        runAction(act::sequence({animation(state + direction), animation("stand_" + direction)}));
    } else if (state == "destroyed" && model_->type() == "hero") {
        runAction(animation("die_" + direction));
    } else {
        return false;
    }
    return true;
}

// --- Health ---

void TileMapSprite::setHpBar(ProgressBar* bar) { hpBar_ = bar; }

void TileMapSprite::addHpBar() {
    const bool isDefender = model_->getPropertyForStr("isclan") == "yes";
    setHpBar(hpBarNode_->addAt(ProgressBar::create(isDefender ? "line_hp_2.png" : "line_hp_0.png"), {0, overhead()}));
    hpBar_->addChild(Sprite::create("line_hp_1.png"), -1)->setAnchor({0, 0});

    const int maximum = getSpriteMaxHp();
    // maxHP goes in first, because a change of hitpoints leads to showHitpoints, which divides by
    // it.
    model_->setProperty("maxHP", maximum);
    model_->setProperty("hitpoints", maximum);
}

void TileMapSprite::showHitpoints() {
    // Scenery and buildings being placed were given no bar by setSpriteModel.
    if (!hpBar_) return;
    const long maximum = model_->getPropertyForLong("maxHP");
    // Multiplied before dividing, since whole numbers would otherwise give 0 for anything below
    // full: 45 of 200 is 4500 / 200 = 22. A maximum of 0 counts as 0 percent, which hides the bar.
    const long percentage = maximum > 0 ? model_->getPropertyForLong("hitpoints") * 100 / maximum : 0;
    hpBar_->setPercentage(percentage);
    hpBar_->setVisible(percentage > 0 && percentage < 100);
    if (!hpBar_->isVisible() || hub().getGamePlace() == GamePlace::Home) return;

    // Another change of hitpoints drops the old delay, so the lingering time counts from the
    // latest one. At home the function has already returned and the bar stays.
    hpBar_->stopAllActions();
    hpBar_->runAction(act::sequence({act::delay(kHpBarLingerSeconds), act::call(&TileMapSprite::callback_hpBar)}));
}

void TileMapSprite::relive() {
    const int maximum = model_->getPropertyForInt("maxHP");
    // A step is a hundredth of the maximum but at least 1, as small maximums would round down to
    // nothing: 450 heals 4 a step and 50 heals 1.
    const int healed = model_->getPropertyForInt("hitpoints") + std::max(1, maximum / kHealingSteps);
    model_->setProperty("hitpoints", std::min(healed, maximum));
    // Passed once, when a destroyed unit reaches its full hitpoints. The state is read after the
    // healing is stored.
    if (healed < maximum || model_->state() != "destroyed") return;
    updateState();
    updateWorkState(true);
}
