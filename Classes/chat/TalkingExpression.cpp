/*
 * Lays out the emoticon buttons on pages side by side in a horizontal scroll view, which this
 * layer drags itself. `init` makes the scroll view first, because the page marks and the buttons
 * are placed by its size. Only the page in view takes touches for its buttons; the end of a swipe
 * settles which page that is, and moves the marks and the container to match. A chosen button goes
 * straight to the caller's handler.
 */
#include "chat/TalkingExpression.h"

#include "actions/Actions.h"
#include "chat/ChatText.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"

using namespace engine;

namespace {

/// Ahead of the buttons, which get the same touch.
constexpr int kPickerPriority = -138;
// Three rows of six make 18 to a page, so the two pages hold 36. More emoticons than that need a
// larger `kPages`, or the index into `pages_` runs past its end.
constexpr int kColumns = 6, kPerPage = 3 * kColumns;
/// In button sizes.
constexpr float kPitch = 1.5f, kLeftMargin = 0.3f, kTopMargin = 0.5f;
/// A finger that has moved further than this is swiping, not choosing.
constexpr float kTapReach = 12;

}  // namespace

bool TalkingExpression::init(const Node* area, const MenuItem::Handler& onChosen) {
    SpriteFrame::loadSheet(GameConstants::EmoticonSheet);
    listenForTouches(kPickerPriority, Swallow::No);
    CreateScrollView(area->size());
    InitPageLable();
    CreateExpressionPage(onChosen);
    CloseAllExpressionTouch();
    OpenExpressionPageIndexTouch(page_);
    return true;
}

void TalkingExpression::CreateScrollView(Size pageSize) {
    scrollView_ = addChild(make<ScrollView>(pageSize, Direction::Horizontal));
    scrollView_->setTouchEnabled(false);
}

void TalkingExpression::InitPageLable() {
    // The marks stand 40 apart around the middle: at 180 and 220 in a view 400 wide.
    for (int page = 0; page < kPages; ++page)
        pageLableVector_[page] = addAt(make<Sprite>(), {scrollView_->width() / 2 - 20 + 40 * page, 40});
    SetPageLableSelected(page_);
}

void TalkingExpression::CreateExpressionPage(const MenuItem::Handler& onChosen) {
    for (int page = 0; page < kPages; ++page)
        pages_[page] = scrollView_->container()->addChild(Menu::create({}, {page * scrollView_->width(), 0}));

    for (int index = 0; index < chatText::kEmoticons; ++index) {
        const std::string& picture = chatText::emoticonPicture(index);
        ImageItem* button = ImageItem::create(picture, picture, onChosen);
        // Index 20 is on page 1, as 20 / 18 = 1, in row 2 / 6 = 0 and column 20 % 6 = 2. The
        // column needs no page of its own because a page is made of whole rows.
        const int row = index % kPerPage / kColumns, column = index % kColumns;
        // Anchored at the top left, so that the margins count from that corner. Row 1, column 1 of
        // buttons 40 square is 72 from the left and 80 below the top.
        button->setAnchor({0, 1});
        button->setPosition({(kLeftMargin + kPitch * column) * button->width(),
                             scrollView_->height() - (kTopMargin + kPitch * row) * button->height()});
        button->setScale(hub().getAndroidscaleX(), hub().getAndroidscaleY());
        pages_[index / kPerPage]->addChild(button, 0, chatText::kFirstEmoticonCode + index);
    }
}

void TalkingExpression::CloseAllExpressionTouch() {
    for (Menu* page : pages_) page->setTouchEnabled(false);
}

void TalkingExpression::SetPageLableSelected(int shown) {
    for (int page = 0; page < kPages; ++page)
        pageLableVector_[page]->setPicture(page == shown ? "Chatspirte_q1.png" : "Chatspirte_q0.png");
}

bool TalkingExpression::touchBegan(const Touch& touch) {
    return isShown() && scrollView_->containsWindowPoint(touch.location);
}

void TalkingExpression::touchMoved(const Touch& touch) {
    // Stops the slide to a page, which would otherwise pull against the finger.
    scrollView_->container()->stopAllActions();
    scrollView_->setOffset({scrollView_->offset().x + touch.delta().x, 0});
}

void TalkingExpression::touchEnded(const Touch& touch) {
    const float pageWidth = scrollView_->width();
    // The page that fills more of the view wins: at a width of 400, an offset of -150 goes back to
    // page 0 and -200 goes on to page 1. Swiping past either end comes back to the nearest page.
    const int page = scrollView_->offset().x <= -pageWidth / 2 ? 1 : 0;
    // Closing makes the page forget the button under the finger, so a mere tap must leave it open.
    if (std::exchange(page_, page) != page || distance(touch.start, touch.location) > kTapReach)
        CloseAllExpressionTouch();
    // Needed even when the page is the same, since a swipe that falls back has just closed it.
    OpenExpressionPageIndexTouch(page);
    SetPageLableSelected(page);
    scrollView_->container()->stopAllActions();
    scrollView_->container()->runAction(act::moveTo(0.2f, {-page * pageWidth, 0}));
}
