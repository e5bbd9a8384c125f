/*
 * Copies the hub's figures into the labels, bars and badges of the town HUD, and turns button
 * presses into calls on the panel host, the hub or the HUD itself. setUp folds the side column and
 * builds the main task panel before it writes the first figures; updateInfo then refreshes them,
 * using the label texts as its memory of what is on screen. A fold press runs through
 * pressHideBtn, which blocks further presses until setMenuIsEnable runs. Between onEnter and
 * onExit, two notifications start and stop the wobble of the chat button.
 */
#include "economy/hud/LumoBuildGameMenu.h"

#include <algorithm>

#include "Engine.h"
#include "app/ShareClass.h"
#include "app/WaitLayer.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/hud/HomeHud.h"
#include "economy/hud/MainTaskPanel.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;
using namespace homeHud;

namespace {

constexpr int kShieldZ = 200;
constexpr int kBadgeCount = 0;

/// The labels remember what was last shown.
bool shows(const Node* hud, int tag, int number) { return toInt(hud->child<Label>(tag)->text()) == number; }

// The count is written even at zero, when the badge is hidden, so no old number is there when it
// shows again.
void showBadge(Node* badge, int count) {
    badge->setVisible(count > 0);
    setText(badge->child(kBadgeCount), count);
}

// Stops the bar's running actions first; otherwise an earlier scaling would pull against the new
// one when figures change in quick succession. The bar scales along x only.
void scaleBar(Node* bar, float seconds, float scale) {
    bar->stopAllActions();
    bar->runAction(act::scaleTo(seconds, scale, 1));
}

// With an empty armyVector no battle can be chosen: the player gets a warning and a tip at the
// barracks instead.
void attack() {
    if (!hub().armyVector.empty()) return panelHost().addFightChoiceLayer();
    showWarning("请先去兵营训练士兵后再进行战斗");
    hub().showTouchTip(TIPS::Barracks);
}

void openResourceShop() {
    WaitLayer::addWaitLayer();
    panelHost().addShopLayer(ShopTab::Resources);
}

}  // namespace

void LumoBuildGameMenu::setUp() {
    hideMenu();
    initInfo();
}

void LumoBuildGameMenu::onEnter() {
    LayoutPanel::onEnter();
    Notifications::observe("TalkingButtonTip", {this, &LumoBuildGameMenu::TalkingButtonTipCallback});
    Notifications::observe("StopTalkingButtonTip", {this, &LumoBuildGameMenu::StopTalkingButtonTipCallback});
}

void LumoBuildGameMenu::onExit() {
    // Ends both observations made in onEnter, whose callbacks point to this object.
    Notifications::removeObserver(this);
    LayoutPanel::onExit();
}

void LumoBuildGameMenu::hideMenu() {
    button(kChat)->setVisible(ShareClass::getInstance()->getIsOpenDailog());

    // The two badges travel with the column as plain nodes beside its buttons.
    std::vector<Node*> folding = {child(kAchievementBadge), child(kRecordsBadge)};
    for (int tag : {kShop, kRecords, kFriends, kSettings, kAchievements, kInventory, kHeroDraw})
        folding.push_back(button(tag));
    column_.gather(button(kFold), folding);
    updateColumnBadges();

    // The panel is handed its button because it moves, repaints and hides that button itself.
    taskPanel_ = addChild(make<MainTaskPanel>(button(kMainTask)), 0, kTaskPanel);
}

void LumoBuildGameMenu::initInfo() {
    showAllFigures(this);
    setText(child(kTrophies), hub().getCup());
    setText(child(kExperience), fmt::format("exp:{}", hub().getExp()));
    setPropterTime();

    showBadge(child(kTaskBadge), hub().checkisShowTaskNum());
    // The pulses are endless and are started here, in the one-time set-up; starting them in
    // updateInfo would pile another onto each badge at every refresh.
    for (int badge : {kTaskBadge, kAchievementBadge, kRecordsBadge}) {
        child(badge)->runAction(act::forever(act::thereAndBack(act::scaleBy(0.3f, 1.3f))));
    }
}

void LumoBuildGameMenu::updateInfo() {
    showCounts(this);
    setText(child(kTrophies), hub().getCup());
    scaleBar(child(kExperienceBar), 0.2f, barScale(hub().getExp(), hub().getLvUpExp()));
    // Both helpers restart an animation, so they run only when the amount or the capacity differs
    // from its label. With 500 on the label and 500 in the hub, and the capacity unchanged, the
    // bar is left alone.
    if (!shows(this, kIron, hub().getIron()) || !shows(this, kIronCapacity, hub().getMax_iron())) updataIrol();
    if (!shows(this, kOil, hub().getOil()) || !shows(this, kOilCapacity, hub().getMax_oil())) updataOil();

    showBadge(child(kTaskBadge), hub().checkisShowTaskNum());
    // While the column is folded its badges are already hidden, and pressHideBtn brings them up to
    // date on unfolding.
    if (!isFolded()) updateColumnBadges();
}

void LumoBuildGameMenu::updataIrol() {
    setText(child(kIron), hub().getIron());
    setText(child(kIronCapacity), hub().getMax_iron());
    scaleBar(child(kIronBar), 0.5f, barScale(hub().getIron(), hub().getMax_iron()));
    child(kIronIcon)->runAction(act::sequence({act::scaleTo(0.1f, 1.1f), act::scaleTo(0.1f, 1)}));
}

void LumoBuildGameMenu::updataOil() {
    setText(child(kOil), hub().getOil());
    setText(child(kOilCapacity), hub().getMax_oil());
    // The cap of 1 keeps the bar within its full length when barScale gives more.
    scaleBar(child(kOilBar), 0.5f, std::min(barScale(hub().getOil(), hub().getMax_oil()), 1.0f));
}

void LumoBuildGameMenu::updateColumnBadges() {
    // The records badge adds two sources: an index of 2 and three waiting messages show 5.
    const int records = hub().getShowBattlerecordIndex() + static_cast<int>(hub().messageVector.size());
    for (const auto& [tag, count] :
         {std::pair{kAchievementBadge, hub().checkisShowAchievementNum()}, {kRecordsBadge, records}}) {
        // A folded column passes 0, which hides the badge whatever its real count, and the order
        // of -1 puts it behind its siblings at 0.
        showBadge(child(tag), isFolded() ? 0 : count);
        child(tag)->setZOrder(isFolded() ? -1 : 0);
    }
}

void LumoBuildGameMenu::setPropterTime() {
    // Both branches below add their node under kShield, so the old one has to go first or repeated
    // calls would stack them.
    removeChildByTag(kShield);
    const Vec2 anchor = child(kShieldAnchor)->position();
    if (hub().getProtect_time() <= 0) {
        addAt(getNameLable("None"), anchor, kShieldZ, kShield);
        return;
    }
    GameTimer* countdown = addAt(GameTimer::create(), anchor - Vec2(0, 25), kShieldZ, kShield);
    countdown->startwithFunc(hub().getProtect_time(), {});
    countdown->setBarVisible(false);
}

void LumoBuildGameMenu::updateDailySignTipsShow() {
    const bool due = !signIn().getIsToDaySign() || signIn().getIsShowBuQian();
    // The badge is made the first time it is due and kept from then on; later calls merely switch
    // its visibility. Before that first time signBadge_ is null, hence the check at the end.
    if (due && !signBadge_) {
        signBadge_ = addPicture(button(kSignIn), "Public_pictures/yuan.png", 0.8f, 0.8f, 1);
        place(signBadge_, SystemLabel::create("1", 20), 0.5f, 0.5f);
        signBadge_->runAction(act::forever(act::sequence({act::scaleTo(0.5f, 1.25f), act::scaleTo(0.5f, 1)})));
    }
    if (signBadge_) signBadge_->setVisible(due);
}

void LumoBuildGameMenu::pressHideBtn() {
    if (isFoldBusy_) return;
    isFoldBusy_ = true;
    column_.toggle();
    updateColumnBadges();
    scheduleOnce(&LumoBuildGameMenu::setMenuIsEnable, SideColumn::kSlideSeconds);
}

// Runs after folding as well as unfolding; enableButtons looks at the state itself, so a folded
// column keeps its buttons disabled.
void LumoBuildGameMenu::setMenuIsEnable() {
    isFoldBusy_ = false;
    column_.enableButtons();
}

void LumoBuildGameMenu::btnMoveTo() {
    taskPanel_->toggle();
    // The open panel covers it.
    button(kSignIn)->setEnabled(!taskPanel_->isTaskPanelOpen());
}

// Picks the action by the tag of the pressed button. The click sound and the deselection come
// first for any button, and a tag without a case does nothing more.
void LumoBuildGameMenu::OnGameMenuClicked(Node* sender) {
    hub().playEffect("button_click");
    deselectBuilding();

    LumoBuildLayer& host = panelHost();
    switch (sender->tag()) {
        case kShieldShop: return host.addShopLayer(ShopTab::Shield);
        case kResourceShop: return openResourceShop();
        case kAttack: return attack();
        case kShop: return host.addShopLayer(ShopTab::Chooser);
        case kFriends: return host.addlimitLayer("好友");
        case kAchievements: return host.addlimitLayer("成就");
        case kRecords: return host.addlimitLayer("战斗记录", "消息盒子", "公告");
        case kSettings: return host.addSettingLayer();
        case kRankings: return host.addlimitLayer("军团排行榜", "玩家排行榜", "寻找军团");
        case kClanBoard: return host.addNotifyLayer();
        case kInventory: return host.addKnapsackLayer();
        case kDailyTasks: return host.addDayTask();
        case kHeroDraw: return host.addLotteryLayer();
        case kFold:
            // The column unfolds where the action menu stands.
            hub().sendMsgPopBuilderMenu(nullptr);
            return pressHideBtn();
        case kChat: return host.addTalkingLayer();
        case kMainTask: return btnMoveTo();
        case kNoticeBoard: return hub().openNoticeLayer();
        case kSignIn: return signIn().askForCalendar();
    }
}

// The hub's flag keeps a repeated notification from restarting the wobble. The stop callback is
// used here to set the angle to 0, because the rotations are relative and would otherwise swing
// about a tilted position. Ten wobbles are followed by a pause of one second, without end.
void LumoBuildGameMenu::TalkingButtonTipCallback() {
    if (hub().getisTalkingShaking()) return;
    if (!button(kChat)) return logDebug("pTalkingButton == NULL");
    hub().setisTalkingShaking(true);
    StopTalkingButtonTipCallback();

    Action* wobble =
        act::sequence({act::thereAndBack(act::rotateBy(0.04f, -20)), act::thereAndBack(act::rotateBy(0.04f, 20))});
    button(kChat)->runAction(act::forever(act::sequence({act::repeat(wobble, 10), act::delay(1)})));
}

void LumoBuildGameMenu::StopTalkingButtonTipCallback() {
    if (!button(kChat)) return logDebug("pTalkingButton == NULL");
    button(kChat)->stopAllActions();
    button(kChat)->setRotation(0);
}
