/*
 * Fills the shared production panel with the troops of one barracks. Holding an icon starts a
 * chain of pulses, each of which buys a batch and then starts the next, until the finger lifts or
 * the icon can no longer be chosen. The purchases are sent to the server together by endHold, so
 * each way out of a hold has to pass through it. While the tutorial script runs, the same redraws
 * also drive its counter and its next step.
 */
#include "building/BuildBarracksLayer.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kTutorialGoal = 20;
constexpr int kArrowZ = 10, kArrowTag = 100;
constexpr float kHalfPulse = 0.1f;

// trainArmy counts a pulse before its batch is bought, so the first is number 1. Pulses 1 to 4 buy
// one unit each and 5 to 9 buy three, which makes 4 + 15 = 19; the tenth and later ones buy up to
// eight.
int batchSize(int pulse) { return pulse < 5 ? 1 : pulse < 10 ? 3 : 8; }

}  // namespace

const ProductionPanel::Design BuildBarracksLayer::kDesign = {
    .family = &kTroopKinds,
    .titleY = 0.92f,
    .firstIcon = {0.143f, 0.51f},
    .iconStep = {0.18f, -0.255f},
    .foot = {.currencyScale = 0.9f, .price = {0.27f, 0.092f}, .badgeX = 0.94f},
    .infoButtonX = 0.8f,
    .lockText = "需要兵营等级",
    .lockY = 0.2f,
    .headX = 0.68f,
    .slotStep = 0.12f,
    .slotCount = {0.1f, 0.9f},
    .totalText = "部队总人数:  ",
    .totalY = 0.66f,
    .justFullColor = {255, 127, 0},
    .totalTimeY = 0.78f,
    .quickCaptionY = 0.74f,
    .quickButtonY = 0.67f,
    .quickPriceLabel = getPandelLable,
};

bool BuildBarracksLayer::init() {
    if (!build()) return false;

    addPicture(panel_, "Public_pictures/barracks_state_0.png", 0.5f, 0.1f);
    // Lies exactly over the ordinary picture and stays hidden until update finds production
    // stopped.
    campsFullNotice_ = addPicture(panel_, "Public_pictures/barracks_state_1.png", 0.5f, 0.1f);
    campsFullNotice_->setVisible(false);
    if (isSmallScreen()) fitLockMessages();
    if (tutorial().isScriptRunning) addTutorialArrow();
    start();
    return true;
}

void BuildBarracksLayer::fitLockMessages() {
    for (SystemLabel* message : lockMessages_) {
        const Size icon = message->parent()->size();
        message->setBox({icon.width * 2, icon.height});
        message->setAlign(Align::Center);
        fitSmallScreen(message);
    }
}

// --- The queue ---

const ProductionPanel::Queue& BuildBarracksLayer::queue() const { return building_->getTrainingArmy(); }

float BuildBarracksLayer::timeToFinish() const { return building_->getTrainingArmyNeedTime(); }

ProductionPanel::Load BuildBarracksLayer::load() const {
    // The made units and the capacity come from the hub, while the queue and its limit belong to
    // this building.
    return {.made = hub().getAllArmySpace(),
            .queued = building_->getTrainingArmyNum(),
            .capacity = hub().getAllCampSpace(),
            .queueLimit = building_->getSpriteLvDataFromUserData("max_stored_produce").asInt()};
}

bool BuildBarracksLayer::hasRoomFor(const UnitKind& troop, const Load& load) const {
    // Once the tutorial goal is met the first troop stays unavailable, even with room left in the
    // queue.
    if (tutorialGoalDone_ && troop.index == 0) return false;
    // Room is counted in housing space, not in units: with a limit of 20 and 18 queued, a troop of
    // 2 still fits and one of 5 does not. Full camps do not matter here.
    return load.queued + troop.value("housing_space").asInt() <= load.queueLimit;
}

void BuildBarracksLayer::upDateBarrackLayer() {
    redraw();
    // This follows the redraw because the goal is still unmet while that runs; followTutorial then
    // greys the first icon itself, and a redraw before it would not have known to.
    if (tutorial().isScriptRunning && !tutorialGoalDone_) followTutorial();
}

void BuildBarracksLayer::update() {
    ProductionPanel::update();
    if (stopped_) campsFullNotice_->setVisible(true);
}

// --- Holding an icon ---

void BuildBarracksLayer::press(int index) {
    // A pulse under way starts the next one by itself, and keeps the other icons waiting.
    const bool pulsing = icons_[selectedIndex_].picture->runningActionCount() > 0;
    if (pulsing && index != selectedIndex_) return;

    selectedIndex_ = index;
    // trainArmy returns at once unless this is set, so it must come before the call.
    holding_ = true;
    // A running pulse ends by calling trainArmy, so a second call here would set two chains going
    // on one icon.
    if (!pulsing) trainArmy();
}

void BuildBarracksLayer::trainArmy() {
    const Icon& icon = icons_[selectedIndex_];
    if (!holding_ || !icon.selectable) return;

    ++holdPulseCount_;
    hub().playEffect("building_click");
    // The batch comes before the scaling, so a short tap still buys although the finger may lift
    // before the pulse ends. The last step calls trainArmy again, which stops the chain if the
    // hold is over.
    icon.picture->runAction(
        act::sequence({act::call({this, &BuildBarracksLayer::trainArmyIndex}), act::scaleTo(kHalfPulse, kPressedScale),
                       act::scaleTo(kHalfPulse, 1), act::call({this, &BuildBarracksLayer::trainArmy})}));
}

void BuildBarracksLayer::trainArmyIndex() {
    // Each unit brings a redraw, which greys the icon as soon as the next would be one too many.
    const Icon& icon = icons_[selectedIndex_];
    // The icon is held by reference, so selectable is read afresh after each purchase: a batch of
    // eight with room for three ends after three. If endHold has already reset the count,
    // batchSize(0) still gives one.
    for (int left = batchSize(holdPulseCount_); left > 0 && icon.selectable; --left) buy(icon.kind);
}

void BuildBarracksLayer::touchEnded(const Touch& touch) {
    endHold();
    ProductionPanel::touchEnded(touch);
}

void BuildBarracksLayer::touchCancelled(const Touch& touch) {
    endHold();
    ProductionPanel::touchCancelled(touch);
}

/// The buttons call this too: their touches never reach the panel, and a unit can be queued after the finger has
/// lifted, by the shortfall dialog or by a last pulse.
void BuildBarracksLayer::endHold() {
    letGo();
    // The next hold starts again with single units.
    holdPulseCount_ = 0;
    building_->sendTrainingDataToServer();
}

// --- Buttons ---

void BuildBarracksLayer::quickFinish() {
    ProductionPanel::quickFinish();
    // The script moves on only after the finish has been carried out.
    if (tutorial().isScriptRunning) tutorial().nextScript();
}

void BuildBarracksLayer::armyInfo(Node* sender) {
    // The units bought so far are sent even in the tutorial, where this button, the cancel button
    // and the closing one do nothing more, so that the player cannot leave the step.
    endHold();
    if (!tutorial().isScriptRunning) ProductionPanel::armyInfo(sender);
}

void BuildBarracksLayer::cancelTrain(Node* sender) {
    endHold();
    if (!tutorial().isScriptRunning) ProductionPanel::cancelTrain(sender);
}

void BuildBarracksLayer::closedLayer() {
    endHold();
    if (!tutorial().isScriptRunning) ProductionPanel::closedLayer();
}

void BuildBarracksLayer::cancel(const std::string& id) { building_->cancelTraining(kTroopKinds.category, id); }

void BuildBarracksLayer::openInfo(int index) {
    panelHost().setBarracksHide();
    panelHost().addCorpsInfoLayer(index, true);
}

// --- The tutorial ---

void BuildBarracksLayer::addTutorialArrow() {
    const Vec2 aboveFirstIcon = icons_.front().picture->position() + windowSize().at(0, 0.2f);
    Sprite* arrow = panel_->addAt(Sprite::create("jc_2.png"), aboveFirstIcon, kArrowZ, kArrowTag);
    arrow->runAction(act::forever(act::thereAndBack(act::moveBy(0.5f, windowSize().at(0, 0.1f)))));
    addPicture(arrow, "jc_3.png", 0.5f, 1);
    // The counter is a child of the arrow and goes with it, which is why it is held weakly.
    tutorialCounter_ = place(arrow, getPandelLable(""), 0.5f, 0.5f);
}

void BuildBarracksLayer::followTutorial() {
    const Load now = load();
    // Equality is enough while the count rises one unit at a time: from 19, the first purchase of
    // a larger batch reaches 20, and the icon switched off below ends that batch.
    tutorialGoalDone_ = now.queued == kTutorialGoal;
    enableQuickFinish(tutorialGoalDone_);
    if (!tutorialGoalDone_) return setText(tutorialCounter_, fmt::format("{}/{}", now.queued, kTutorialGoal));

    // Ends the hold, so that the pulse under way does not start another.
    letGo();
    icons_.front().selectable = false;
    icons_.front().picture->setColor(kDimmed);
    panel_->removeChildByTag(kArrowTag);
    // Runs once, because upDateBarrackLayer stops calling this method when the goal is done.
    tutorial().nextScript();
}
