/*
 * Hosts the calendar panel and reacts to two notifications, one for a granted sign-in and one for
 * the close button. A grant leads either to the card game or to a reward box, and the box's
 * confirmation adds the reward and closes the window. The observers live from enter to exit.
 */
#include "economy/rewards/DailySign.h"

#include "core/Notifications.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/LumoBuildCheck.h"
#include "economy/rewards/OverturnCards.h"
#include "economy/rewards/SignPrompts.h"

using namespace engine;

bool DailySign::init() {
    addChild(make<ColorLayer>(kBlack.withAlpha(100)));
    calendarPanel_ = addChild(LumoBuildCheck::runThisNode("lmbResources/Ui_Check.lmbi"));
    // Without its panel the window has nothing to show, so a failed load fails the whole init.
    return calendarPanel_ != nullptr;
}

void DailySign::onEnter() {
    Layer::onEnter();
    Notifications::observe(DailySignDateManager::kSigned, {this, &DailySign::QianDaoCallback});
    Notifications::observe(kClosePressed, {this, &DailySign::CheckGuanBiCallback});
}

void DailySign::onExit() {
    Notifications::removeObserver(this);
    Layer::onExit();
}

void DailySign::QianDaoCallback() {
    if (signIn().getIsFanPai()) {
        // The card game replaces the calendar, whereas the box is added with the calendar still in
        // place.
        removeChild(calendarPanel_);
        addChild(make<OverturnCards>());
    } else {
        rewardBox_ = addChild(make<ReceiveAwardsEnsureWindow>(MenuItem::Handler(this, &DailySign::EntureCallback)));
    }
}

void DailySign::CheckGuanBiCallback() {
    // The server has paid already, so closing must not leave the reward behind.
    if (rewardBox_) return EntureCallback();
    panelHost().removeDailySignLayer();
}

void DailySign::EntureCallback() {
    // The reward is added first so that the refreshed player info already includes it.
    AddBaseReaward();
    panelHost().UpdatePlayInfo();
    panelHost().removeDailySignLayer();
}

void DailySign::AddBaseReaward() { DailySignDateManager::AddRewardDate(signIn().getBaseReward()); }
