/*
 * Builds the sign-in's message boxes: a shared base draws the background, the text and the answer
 * buttons, and each box supplies its wording and passes on its caller's handlers.
 */
#include "economy/rewards/SignPrompts.h"

#include "Engine.h"
#include "dialog/Widgets.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignSpace.h"

using namespace engine;

namespace {

std::string giftList() {
    std::string text = "奖励为:";
    for (const CardReward& gift : signIn().getBaseReward()) text += gift.text();
    return text;
}

}  // namespace

SignPrompt::SignPrompt(const std::string& text, Color color)
    : background_(signSpace::scaled(addPicture(this, "Check_background_2.png", 0.5f, 0.5f))) {
    // Together with touchBegan, which accepts a touch only while the box is visible, this lets a
    // hidden box pass touches on.
    listenForTouches(kMenuPriority, Swallow::Yes);
    place(background_, SystemLabel::create(text, 25), 0.5f, 2 / 3.f)->setColor(color);
}

// The answer is part of the picture names: "yes" loads Check_yes_0.png and Check_yes_1.png.
void SignPrompt::addAnswer(const std::string& answer, float across, MenuItem::Handler handler) {
    addButton(background_, "Check_" + answer + "_0.png", "Check_" + answer + "_1.png", across, 1 / 3.f,
              std::move(handler));
}

BuQianEnsureWindow::BuQianEnsureWindow(MenuItem::Handler onYes, MenuItem::Handler onNo)
    : SignPrompt(fmt::format("是否花费{}宝石进行补签", signIn().getBuQianCost()), kBlack) {
    addAnswer("yes", 0.25f, std::move(onYes));
    addAnswer("no", 0.75f, std::move(onNo));
}

ReceiveAwardsEnsureWindow::ReceiveAwardsEnsureWindow(MenuItem::Handler onYes) : SignPrompt(giftList(), kRed) {
    addAnswer("yes", 0.5f, std::move(onYes));
}
