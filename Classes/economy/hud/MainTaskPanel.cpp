/*
 * Shows the hub's main task with its reward and lets the player claim it. refreshMainTask copies
 * the task into task_ and rebuilds the children from it, and the finish button appears only for a
 * claimable task with a known gift. toggle moves the panel and its button together and may open
 * the task's dialog afterwards. A claim goes from finishTask to the server, and the reply to
 * callBackAward, which works on the hub alone and not on the panel.
 */
#include "economy/hud/MainTaskPanel.h"

#include "Engine.h"
#include "ParticleSystemManager.h"
#include "data/DataManager.h"
#include "dialog/TextBlock.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "widgets/ControlButton.h"

using namespace engine;

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr int kEffectZ = 10000;

// Ties a task's gift name to its picture and to the hub method that adds the amount.
struct Gift {
    std::string_view name;
    const char* icon;
    void (DataManager::*credit)(int);
};
constexpr Gift kGifts[] = {{"gem", "gem.png", &DataManager::AddGem},
                           {"iron", "steel.png", &DataManager::AddIron},
                           {"oil", "oil.png", &DataManager::AddOil}};

// Gives null for a name that is not in the table. The pointer leads into a constant table, so it
// stays valid for the whole run.
const Gift* giftOf(const struct_MainTask& task) {
    for (const Gift& gift : kGifts) {
        if (gift.name == task.gift) return &gift;
    }
    return nullptr;
}

// Not the panel's: the HUD may be rebuilt before the reply, and a new one must not offer the paid task again.
void callBackAward(const Gift& gift, int amount, const Json& reply) {
    if (isAccepted(reply)) {
        (hub().*gift.credit)(amount);
    } else {
        showWarning(replyMessage(reply));
    }
    // The reply goes to both refreshes whether the claim was accepted or refused.
    hub().refeshMainTask(reply);
    hub().refeshAchiTask(reply);
}

}  // namespace

// The button belongs to the HUD. refreshMainTask has to run before the sparkle is set, because it
// fills task_.
MainTaskPanel::MainTaskPanel(ImageItem* button) : Sprite(SpriteFrame::named("main_mission.png")), button_(button) {
    setAnchor({0, 0});
    setPosition(restingPlace());
    refreshMainTask();
    setSparkle(task_.state == kGoalClaimable);
    if (task_.state == kGoalDone) button_->setVisible(false);
}

// The anchor is the lower left corner, so the closed panel starts exactly at the right edge. In a
// window 1136 wide, a panel 300 wide rests at x = 1136 when closed and at 836 when open.
Vec2 MainTaskPanel::restingPlace() const { return windowSize().at(1, 0.35f) - Vec2(isTaskPanelOpen_ ? width() : 0, 0); }

void MainTaskPanel::refreshMainTask() {
    removeAllChildren();
    task_ = hub().mainTask;
    addTexts();

    const Gift* gift = giftOf(task_);
    // With an unknown gift the panel keeps its texts but gets neither a reward nor a finish
    // button.
    if (!gift) return;
    addReward(gift->icon);
    if (task_.state == kGoalClaimable) addFinishButton();
    if (task_.state == kGoalDone) {
        // Without its button, the panel could not be put away.
        if (isTaskPanelOpen_) button_->activate();
        button_->setVisible(false);
    }
}

void MainTaskPanel::addTexts() {
    const auto style = [](float fontSize, Align align) {
        // Sizes are meant for a height of 960 and are cut to whole numbers: 25 in a window 640
        // high becomes 16.67, hence 16.
        return TextStyle{static_cast<int>(fontSize * windowSize().height / 960), align, kWhite, kBlack, 8};
    };
    addText(this, task_.title, size().at(0.05f, 0.8f), width(), style(25, Align::Center));
    addText(this, task_.simple_info, size().at(0.05f, 0.65f), width(), style(20, Align::Left));
    addText(this, "任务奖励:", size().at(0.05f, 0.33f), 120, style(20, Align::Left));
}

void MainTaskPanel::addReward(const char* icon) {
    Sprite* picture = addPicture(this, icon, 0.5f, 0.4f, 1);
    fitSmallScreen(picture);
    // Multiplies the scale that fitSmallScreen has left, rather than replacing it.
    picture->setScale(picture->scaleX() * 0.8f, picture->scaleY() * 0.8f);
    auto* amount = place(this, getLable(fmt::format("X {}", task_.num), 22), 0.6f, 0.4f);
    amount->setAnchor({0, 0.5f});
    fitSmallScreen(amount);
}

void MainTaskPanel::addFinishButton() {
    finishButton_ = place(this, make<ControlButton>("Missionfinish_0.png"), 0.55f, 0.18f);
    finishButton_->setBackground(ControlButton::State::Pressed, "Missionfinish_1.png");
    finishButton_->setZoomOnTouch(false);
    finishButton_->setHandler({this, &MainTaskPanel::finishTask});
}

void MainTaskPanel::setSparkle(bool on) {
    Node* face = button_->normalImage();
    if (!on) return face->removeAllChildren();
    // A child on the button's picture counts as the sparkle, so switching it on twice adds no
    // second effect.
    if (face->childCount() > 0) return;

    Node* sparkle = addLoopingEffect(face, "zhuzianrw960", face->size().center(), kEffectZ);
    if (sparkle && isSmallScreen()) sparkle->setScale(0.5f);
}

void MainTaskPanel::setIsMoving() { isTaskPanelMoving_ = false; }

// The button moves by a distance but the panel to a fixed place. A second slide begun midway would
// leave the button off its mark, so calls are ignored until setIsMoving clears the flag.
// isTaskPanelOpen_ flips first because the pictures, the direction and restingPlace depend on it.
void MainTaskPanel::toggle() {
    if (isTaskPanelMoving_) return;
    isTaskPanelMoving_ = true;
    isTaskPanelOpen_ = !isTaskPanelOpen_;

    setSparkle(false);
    const std::string look = isTaskPanelOpen_ ? "Missionclose" : "Missionopen";
    button_->setPictures(look + "_0.png", look + "_1.png");
    button_->stopAllActions();
    button_->runAction(act::sequence({act::moveBy(kSlideSeconds, {isTaskPanelOpen_ ? -width() : width(), 0}),
                                      act::call({this, &MainTaskPanel::setIsMoving})}));

    // This also cancels a dialog still waiting from the last opening: it is due after 0.55
    // seconds, while the panel can be closed again after 0.3.
    stopAllActions();
    runAction(act::moveTo(kSlideSeconds, restingPlace()));
    if (isTaskPanelOpen_ && task_.state != kGoalClaimable) {
        runAction(
            act::sequence({act::delay(kSlideSeconds + 0.25f), act::call({this, &MainTaskPanel::openDialogLayer})}));
    }
}

void MainTaskPanel::openDialogLayer() { panelHost().addDialogLayer(0, task_.info); }

// The reward comes with the server's yes: it refuses a task that it counts as unfinished or already paid.
void MainTaskPanel::finishTask() {
    // The pointer cannot be null here, as the finish button is added only once giftOf has found
    // the gift.
    const Gift& gift = *giftOf(task_);
    // The callback captures the table entry and a copy of the amount but not the panel, so it
    // still works if the panel is gone.
    hub().requestServerData_getMainTask(
        [&gift, amount = task_.num](const Json& reply) { callBackAward(gift, amount, reply); });
    // Keeps a second press from sending another request while the reply is awaited.
    finishButton_->setEnabled(false);

    Node* confetti = addEffect(&panelHost(), "renwuwancheng", windowSize().center(), kEffectZ);
    if (confetti) confetti->setScale(isSmallScreen() ? 0.75f : 1.5f);
}
