/*
 * Assembles the calendar panel from its layout and the state in `signIn()`, and turns button
 * presses into requests, page turns or notifications. Sign-in and make-up replies go to the
 * manager and not to this panel. What happens after a grant, and how the window closes, is decided
 * by `DailySign`, which listens for the notifications. The calendar state must have been read
 * before `setUp`, which takes button states and texts from it once.
 */
#include "economy/rewards/LumoBuildCheck.h"

#include "Engine.h"
#include "app/WaitLayer.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/rewards/ContinuousSignRulesTips.h"
#include "economy/rewards/DailySign.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignCalendar.h"
#include "economy/rewards/SignPrompts.h"
#include "economy/rewards/SignSpace.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;
using signSpace::scaled;

namespace {

constexpr int kRoot = 0, kMenu = 0;
enum Button { kSign, kMakeUp, kClose };

// Both directions share one pair of pictures. The pressed one is flipped along with the normal
// one, or the arrow would turn round under the finger.
ImageItem* pageButton(float x, bool mirrored, MenuItem::Handler handler) {
    Sprite *normal = Sprite::create("Check_08.png"), *pressed = Sprite::create("Check_080.png");
    normal->setFlipX(mirrored);
    pressed->setFlipX(mirrored);
    ImageItem* button = scaled(make<ImageItem>(normal, pressed, nullptr, std::move(handler)));
    button->setPosition(signSpace::point(x, 480));
    return button;
}

}  // namespace

void LumoBuildCheck::setUp() {
    scaled(child(kRoot));
    CreateSignCalendar();
    CreatePageTurnButton();
    CreateBuQianButtonShielded();
    CreateContinuousSignRulesTips();
    CreateSignRuleTips();
    CreateBuQianEnsureWindow();
    // Signing is possible once a day, so the button starts disabled if today has its entry.
    button(kSign)->setEnabled(!signIn().getIsToDaySign());
}

MenuItem* LumoBuildCheck::button(int tag) const { return find<MenuItem>({kRoot, kMenu, tag}); }

void LumoBuildCheck::CreateSignCalendar() { calendar_ = addChild(make<SignCalendarWindow>()); }

void LumoBuildCheck::CreatePageTurnButton() {
    // The pages lie on each other, so the next one is the month before.
    ImageItem* previous = pageButton(235, true, {this, &LumoBuildCheck::BeforeMonthCallback});
    ImageItem* next = pageButton(505, false, {this, &LumoBuildCheck::NextMonthCallback});
    // One arrow shows at a time: the panel starts with the way to the month before, and `turnPage`
    // swaps the two.
    previous->setVisible(false);
    addChild(Menu::create({previous, next}));
    previousPage_ = previous;
    nextPage_ = next;
}

void LumoBuildCheck::CreateBuQianButtonShielded() {
    if (signIn().getIsShowBuQian()) return;
    button(kMakeUp)->setEnabled(false);
    // The position is the button's own within the menu, so the picture covers the button as long
    // as the menu lies at the root's origin.
    child(kRoot)->addAt(Sprite::create("Check_06.png"), button(kMakeUp)->position());
}

void LumoBuildCheck::CreateContinuousSignRulesTips() { addChild(make<ContinuousSignRulesTips>()); }

void LumoBuildCheck::CreateSignRuleTips() {
    SystemLabel* tips = addAt(scaled(SystemLabel::create(signIn().getRewardTips(), 15)), signSpace::point(570, 300));
    tips->setAlign(Align::Left);
    // Anchored at the top left, so longer tips grow downwards from the point.
    tips->setAnchor({0, 1});
    tips->setColor(kRed);
}

void LumoBuildCheck::CreateBuQianEnsureWindow() {
    makeUpQuestion_ = addChild(make<BuQianEnsureWindow>(MenuItem::Handler(this, &LumoBuildCheck::YesButtonCallback),
                                                        MenuItem::Handler(this, &LumoBuildCheck::NoButtonCallback)));
    // Built once and kept hidden; the make-up button shows it and "no" hides it again.
    makeUpQuestion_->setVisible(false);
}

void LumoBuildCheck::OnMenuClicked(Node* sender) {
    switch (sender->tag()) {
        case kSign:
            // Put up before the request goes out; the manager takes it down when the reply
            // arrives.
            WaitLayer::addWaitLayer("");
            return hub().requestServerData_Sign({&signIn(), &DailySignDateManager::requestServerData_Sign_Callback});
        case kMakeUp: return makeUpQuestion_->setVisible(true);
        // The panel does not close itself, because a reward box may be open whose reward has to be
        // added first.
        case kClose: return Notifications::post(DailySign::kClosePressed);
    }
}

// Belongs to the left arrow, which leads from the month before back to the current one, hence
// false.
void LumoBuildCheck::BeforeMonthCallback() { turnPage(false); }

void LumoBuildCheck::NextMonthCallback() { turnPage(true); }

void LumoBuildCheck::turnPage(bool toMonthBefore) {
    nextPage_->setVisible(!toMonthBefore);
    previousPage_->setVisible(toMonthBefore);
    calendar_->PageTurn(toMonthBefore);
}

void LumoBuildCheck::YesButtonCallback() {
    // Having exactly the price is enough: 20 gems pay a cost of 20, while 19 bring the warning and
    // no request is sent.
    if (hub().getGem() < signIn().getBuQianCost()) return showWarning("宝石不足");
    WaitLayer::addWaitLayer("");
    hub().requestServerData_RemedySign({&signIn(), &DailySignDateManager::requestServerData_RemedySign_Callback});
}

void LumoBuildCheck::NoButtonCallback() { makeUpQuestion_->setVisible(false); }
