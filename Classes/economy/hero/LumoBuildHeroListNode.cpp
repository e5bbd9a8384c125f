/*
 * Shows one hero on a card and turns its buttons into changes to the roster. UpDateShow points the
 * card at a roster index and redraws every part that depends on the hero, and the button handlers
 * find their hero through that same index. The card of a lent hero counts down by itself and locks
 * when the time is up. Opening the upgrade panel or the recycle prompt takes touches from the
 * strip, while two notifications switch the card's own menu off and on.
 */
#include "economy/hero/LumoBuildHeroListNode.h"

#include "Engine.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroListTableView.h"
#include "economy/hero/HeroRecoverLayer.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/LumoBuildHeroAltar.h"
#include "economy/hero/LumoBuildHeroUpGrade.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;

namespace {

enum Tag {
    kName,
    kLevel,
    kAttackType,
    kPicture,
    kMenu,
    kTogglePlace,
    kStars,
    kLevelUpHint,
    kCountdown,
    kExpiryNotice,
    kExpiryCover,
};
enum ButtonTag { kUpgradeButton, kRecycleButton };

constexpr int kPromptZ = 10;

}  // namespace

void LumoBuildHeroListNode::onEnter() {
    LayoutPanel::onEnter();
    Notifications::observe("SetoffTouchHeroListNode", {this, &LumoBuildHeroListNode::SetoffTouch});
    Notifications::observe("SetonTouchHeroListNode", {this, &LumoBuildHeroListNode::SetonTouch});
}

// Undoes onEnter's registration, since a notification would otherwise still call a card that has
// left the scene.
void LumoBuildHeroListNode::onExit() {
    Notifications::removeObserver(this);
    LayoutPanel::onExit();
}

Menu* LumoBuildHeroListNode::menu() const { return face()->child<Menu>(kMenu); }

// The toggle's index is the hero's duty.
void LumoBuildHeroListNode::CreateBattleDefenseButton() {
    // The order of the pictures has to match the duty values: the index is set straight from
    // getHeroState and compared with kHeroDefends.
    const std::vector<MenuItem*> duties{ImageItem::create("Hero_04.png", "Hero_05.png"),
                                        ImageItem::create("Hero_00.png", "Hero_01.png")};
    dutyToggle_ = menu()->addAt(make<ToggleItem>(duties), face()->child(kTogglePlace)->position());
    dutyToggle_->setHandler({this, &LumoBuildHeroListNode::BattleDefenseButtonCallback});
    dutyToggle_->setSelectedIndex(kHeroAttacks);
}

void LumoBuildHeroListNode::UpDateShow(int index) {
    // Must be set first, as each refresh below reads the hero through it. setUp has to have run
    // too, because the duty toggle is made there.
    index_ = index;
    RefreshHeroLevel();
    RefreshHeroSkill();
    RefreshHeroQualityStar();
    RefreshHeroImage();
    RefreshBattleDefenseButton();
    RefreshHeroLevelUpTips();
    RefreshHeroLastTime();
}

void LumoBuildHeroListNode::RefreshHeroLevel() {
    setText(face()->child(kLevel), fmt::format("LV{}", heroes().getHeroLevel(index_)));
}

void LumoBuildHeroListNode::RefreshHeroSkill() {
    face()->child<Sprite>(kAttackType)->setFrame(heroes().getHeroAttackTypeImage(heroes().getHeroID(index_)));
}

void LumoBuildHeroListNode::RefreshHeroQualityStar() {
    showQualityStars(face()->child(kStars), 0, heroes().getHeroQuality(index_));
}

void LumoBuildHeroListNode::RefreshHeroImage() {
    const std::string id = heroes().getHeroID(index_);
    face()->child<Sprite>(kPicture)->setFrame(heroes().getHeroImage(id));
    face()->child<Sprite>(kName)->setFrame(heroes().getHeroName(id));
}

void LumoBuildHeroListNode::RefreshBattleDefenseButton() {
    dutyToggle_->setSelectedIndex(heroes().getHeroState(index_));
}

bool LumoBuildHeroListNode::IsShowHeroLevelUpTips() const {
    return heroes().IsHeroLevelUp(index_) || heroes().IsHeroSkillLevelUp(index_);
}

void LumoBuildHeroListNode::RefreshHeroLevelUpTips() {
    Node* hint = face()->child(kLevelUpHint);
    // A reused card may still be running the animation for its former hero, and a second one would
    // run on top of it.
    hint->stopAllActions();
    hint->setVisible(IsShowHeroLevelUpTips());
    if (!hint->isVisible()) return;
    // Anchored at the middle of its lower edge, the hint stretches upwards only. One round takes a
    // second: half to reach double height, half to return.
    hint->setAnchor({0.5f, 0});
    hint->runAction(act::forever(act::sequence({act::scaleTo(0.5f, 1, 2), act::scaleTo(0.5f, 1, 1)})));
}

// Sets every part that depends on the time limit, including those HeroMaturityContral changed,
// because the card may have shown an expired hero before. A permanent hero gets the recycle
// button, a running one the countdown, an expired one the locked look.
void LumoBuildHeroListNode::RefreshHeroLastTime() {
    const HeroLimitTimeState state = heroes().getHeroLimitTimeState(index_);
    menu()->child(kRecycleButton)->setVisible(state == HeroLimitTimeState::Permanent);
    if (state == HeroLimitTimeState::Expired) return HeroMaturityContral();

    face()->child(kCountdown)->setVisible(state == HeroLimitTimeState::Running);
    face()->child(kExpiryNotice)->setVisible(false);
    face()->child(kExpiryCover)->setVisible(false);
    menu()->setEnabled(true);
    if (state == HeroLimitTimeState::Running) {
        schedule(&LumoBuildHeroListNode::countDown);
    } else {
        unschedule(&LumoBuildHeroListNode::countDown);
    }
}

void LumoBuildHeroListNode::countDown() {
    // With an end time of 1000 and a server time of 940, 60 seconds are left. At 1000 the result
    // is 0, which already counts as expired.
    const auto left = static_cast<std::int64_t>(heroes().getHeroOverTime(index_)) - hub().getServerTime();
    if (left > 0) return setText(face()->child(kCountdown), getTimeString(left));
    HeroMaturityContral();
    // Recorded in the roster, so that a later UpDateShow for this hero goes straight to the
    // expired look and starts no countdown.
    heroes().ChangeHeroLimitTimeState(index_, HeroLimitTimeState::Expired);
}

// Reached from the countdown when it runs out and from a refresh that finds the hero expired, so
// it stops the schedule itself in both cases.
void LumoBuildHeroListNode::HeroMaturityContral() {
    unschedule(&LumoBuildHeroListNode::countDown);
    setText(face()->child(kCountdown), "00:00");
    // The duty toggle was added to this menu as well, so this locks it together with the upgrade
    // and recycle buttons.
    menu()->setEnabled(false);

    Node* notice = face()->child(kExpiryNotice);
    setText(notice, "该限时英雄已到期");
    notice->setColor(kRed);
    notice->setPosition(face()->size().center());
    for (int tag : {kCountdown, kExpiryNotice, kExpiryCover}) face()->child(tag)->setVisible(true);
}

void LumoBuildHeroListNode::OnMenuClicked(Node* sender) {
    LumoBuildHeroAltar* altar = heroes().getLumoBuildHeroAltar();
    if (sender->tag() == kUpgradeButton) {
        // If no panel was added, the handler leaves before it switches touches off. The panel's
        // close button is what switches them on again, so without a panel the altar would stay
        // locked.
        if (!altar->addChild(LumoBuildHeroUpGrade::runThisNode("lmbResources/Ui_HeroUpGrade.lmbi", index_, this)))
            return;
        altar->SetTouch(false);
    } else if (sender->tag() == kRecycleButton) {
        altar->addChild(create<HeroRecoverLayer>(index_, this), kPromptZ);
    } else {
        return;
    }
    heroes().getHeroListTableView()->setTouchEnabled(false);
}

void LumoBuildHeroListNode::BattleDefenseButtonCallback() {
    // Read as the duty just chosen: the toggle has already moved when its handler runs.
    const bool toDefence = dutyToggle_->selectedIndex() == kHeroDefends;
    logDebug("{}", toDefence ? "防御" : "出战");
    if (toDefence && heroes().getIsDefenseMoreThree()) {
        // The refused choice is taken back on the toggle alone. Neither the server nor the roster
        // has heard of it at this point.
        dutyToggle_->setSelectedIndex(kHeroAttacks);
        return spending().showNolmalMassageLayer("英雄防御不能超出3个", false, kYellow);
    }
    heroes().sendServerData_HeroState(heroes().getHeroID(index_));
    heroes().ChangeHeroState(index_);
}

void LumoBuildHeroListNode::SetoffTouch() { menu()->setTouchEnabled(false); }

void LumoBuildHeroListNode::SetonTouch() {
    // The hero's levels may have changed while touches were off, so the hint is worked out again.
    RefreshHeroLevelUpTips();
    menu()->setTouchEnabled(true);
}

void LumoBuildHeroListNode::RemoveListNode() {
    // The id must be read before the roster entry goes. After the removal the same index means the
    // next hero, or none.
    heroes().sendServerData_HeroRecover(heroes().getHeroID(index_));
    heroes().RemoveHeroLiseDate(index_);

    HeroListTableView* strip = heroes().getHeroListTableView();
    // The count is taken after the removal. If N cards fit, going from N+2 heroes to N+1 removes a
    // single cell, while going from N+1 to N builds a new strip.
    if (heroes().getHeroListNodeNumber() > HeroListTableView::kCardsThatFit)
        return strip->getTableView()->removeCell(index_);
    // A strip that no longer scrolls must start at its first card.
    strip->removeFromParent();
    // Removing the strip may free this card with it, so this line goes through the manager and
    // uses no member of the card.
    heroes().getLumoBuildHeroAltar()->ReCreateHeroListTableView();
}
