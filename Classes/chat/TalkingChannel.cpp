/*
 * Stacks chat rows in a scroll view and moves its container as the player drags. The functions
 * that add a row all end in `AddMessage`, which drops the oldest row at the limit, places the new
 * one below the rest and scrolls to it unless the screen is fixed. A drag moves the container
 * directly; on release it snaps back if it has left the rows, or else is flung on by the last
 * movement. The scroll block is told of these moves so that it keeps in step.
 */
#include "chat/TalkingChannel.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"

using namespace engine;

namespace {

/// A row's first line stands above its origin.
constexpr float kFirstLine = 24;
// A last movement of 10 units throws the list 80 further.
constexpr float kFlingFactor = 8;

}  // namespace

bool TalkingChannel::init(const Rect& view) {
    listenForTouches(0, Swallow::No);
    scrollView_ = addAt(make<engine::ScrollView>(view.size()), view.origin());
    // This layer moves the container itself in `touchMoved`, so the view must not scroll as well.
    scrollView_->setTouchEnabled(false);
    AddBlockScorlling(view);
    return true;
}

void TalkingChannel::AddBlockScorlling(const Rect& view) { scrollBlock_ = addChild(create<BlockScorlling>(view)); }

void TalkingChannel::addTalkMessage(MessageInfo* record) {
    // A row made while names are off has to start that way, as `UserNameTouchEnable` reaches only
    // rows already in the list.
    record->isNameTouchable = isTouchEnable_;
    AddMessage(TalkingMessage::createTalkingContent(scrollView_->size(), record));
}

void TalkingChannel::addSystemChannelMessage(MessageInfo* record) {
    AddMessage(TalkingMessage::createSystemChannelContent(scrollView_->size(), record));
}

void TalkingChannel::addErrorTips(const std::string& text) {
    AddMessage(TalkingMessage::createErrorTips(scrollView_->size(), text));
}

void TalkingChannel::addWorldChannelCDPrompt(int seconds) {
    AddMessage(TalkingMessage::createWorldChannelCDPrompt(scrollView_->size(), seconds));
}

void TalkingChannel::addWhisperTipsMessage() {
    AddMessage(TalkingMessage::createWhisperChannelTipsContent(scrollView_->size()));
}

void TalkingChannel::UserNameTouchEnable(bool enabled) {
    isTouchEnable_ = enabled;
    for (TalkingMessage* row : messages_) row->setUserNameTouchEnable(enabled);
}

void TalkingChannel::AddMessage(TalkingMessage* row) {
    UpdateMessageDeque();
    // Uses the height before `ScrollView` adds this row's: after rows of 40 and 30 the next one
    // stands at -70.
    messages_.emplace_back(scrollView_->container()->addAt(row, {0, -contentHeight_}));
    ScrollView(row->height());
}

void TalkingChannel::UpdateMessageDeque() {
    if (messages_.size() < kRowLimit) return;
    // Its height stays in `contentHeight_`, so the remaining rows keep their places.
    messages_.front()->removeFromParent();
    messages_.pop_front();
}

void TalkingChannel::ScrollView(float rowHeight) {
    contentHeight_ += rowHeight;
    if (!fixScreen_) snapTo(newestOffset());
    if (contentHeight_ > scrollView_->height()) scrollBlock_->setVisible(true);
    scrollBlock_->MoveLowerBoundary();
}

// The container's height at which the last row ends at the bottom of the view. With 1000 of rows
// in a view of 300 this is 976, and `oldestOffset`, which puts the first line at the top, is 276.
float TalkingChannel::newestOffset() const { return contentHeight_ - kFirstLine; }

float TalkingChannel::oldestOffset() const { return scrollView_->height() - kFirstLine; }

bool TalkingChannel::touchBegan(const Touch& touch) {
    if (!isShown() || !scrollView_->containsWindowPoint(touch.location)) return false;
    // Otherwise a tap on a sender's name would throw the list again as the last drag did.
    flingVelocity_ = 0;
    return true;
}

void TalkingChannel::touchMoved(const Touch& touch) {
    // A glide still running would go on setting the position against the finger.
    scrollView_->container()->stopAllActions();
    scrollView_->setOffset({0, offset() + touch.delta().y});
    flingVelocity_ = kFlingFactor * touch.delta().y;
    // An empty list counts as 1, which avoids dividing by zero.
    scrollBlock_->moveToShare(contentHeight_ > 0 ? std::abs(offset() / contentHeight_) : 1);
}

void TalkingChannel::touchEnded(const Touch&) {
    if (IsBeyondTheUpperBoundary()) {
        // Rows that do not fill the view have the lower newest offset: 100 of rows in a view of
        // 300 give 76 against 276, so they settle where `AddMessage` puts them.
        snapTo(std::min(newestOffset(), oldestOffset()));
        scrollBlock_->MoveUpperBoundary();
    } else if (IsBeyondTheLowerBoundary()) {
        snapTo(newestOffset());
        scrollBlock_->MoveLowerBoundary();
    } else {
        fling();
    }
}

// Looks at where the fling would land before moving. In a view of 300, an offset of 400 and a
// velocity of -160 would land at 240, past the top, so the list glides to its oldest row instead.
void TalkingChannel::fling() {
    const bool passesTop = IsBeyondTheUpperBoundary(flingVelocity_);
    if (passesTop || IsBeyondTheLowerBoundary(flingVelocity_)) {
        ScrollViewBeyondTheBoundaryContral(passesTop);
    } else {
        Scrolling();
    }
}

void TalkingChannel::Scrolling() {
    glideTo(offset() + flingVelocity_);
    scrollBlock_->Scorlling(flingVelocity_, contentHeight_);
}

void TalkingChannel::ScrollViewBeyondTheBoundaryContral(bool towardUpper) {
    glideTo(towardUpper ? oldestOffset() : newestOffset());
    scrollBlock_->BeyondTheBoundaryContral(towardUpper);
}

void TalkingChannel::snapTo(float y) {
    scrollView_->container()->stopAllActions();
    scrollView_->container()->runAction(act::moveTo(0.1f, {0, y}));
}

// Unlike `snapTo`, checks the boundaries again once the movement is over.
void TalkingChannel::glideTo(float y) {
    scrollView_->container()->stopAllActions();
    scrollView_->container()->runAction(act::sequence(
        {act::sineOut(act::moveTo(0.5f, {0, y})), act::call({this, &TalkingChannel::scrollingCallback})}));
}

void TalkingChannel::scrollingCallback() {
    if (IsBeyondTheUpperBoundary()) {
        snapTo(scrollView_->height() > contentHeight_ ? newestOffset() : oldestOffset() - kFirstLine);
    } else if (IsBeyondTheLowerBoundary()) {
        snapTo(newestOffset());
    }
}
