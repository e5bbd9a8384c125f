#pragma once

#include <deque>

#include "chat/BlockScorlling.h"
#include "chat/TalkingMessage.h"
#include "widgets/ScrollView.h"

/// One list of chat rows, which follows the newest unless the screen is fixed, and can be dragged and flung. The rows
/// run downwards from the container's origin, so the higher the container, the later the rows in view.
class TalkingChannel : public engine::Layer {
public:
    static constexpr size_t kRowLimit = 250;

    bool init(const engine::Rect& view);

    void addTalkMessage(MessageInfo* record);
    void addSystemChannelMessage(MessageInfo* record);
    void addErrorTips(const std::string& text);
    void addWorldChannelCDPrompt(int seconds);
    void addWhisperTipsMessage();

    void setFixScreen(bool fixed) { fixScreen_ = fixed; }
    bool getIsTouchEnable() const { return isTouchEnable_; }
    /// For the names in the rows, present and future.
    void UserNameTouchEnable(bool enabled);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

private:
    void AddBlockScorlling(const engine::Rect& view);
    void AddMessage(TalkingMessage* row);
    void UpdateMessageDeque();
    void ScrollView(float rowHeight);

    float offset() const { return scrollView_->offset().y; }
    float newestOffset() const;
    float oldestOffset() const;
    bool IsBeyondTheUpperBoundary(float dy = 0) const { return offset() + dy < scrollView_->height(); }
    bool IsBeyondTheLowerBoundary(float dy = 0) const { return offset() + dy > contentHeight_; }
    void fling();
    /// A fling within the rows, and one that would carry them past their first or last.
    void Scrolling();
    void ScrollViewBeyondTheBoundaryContral(bool towardUpper);
    void snapTo(float y);
    void glideTo(float y);
    void scrollingCallback();

    engine::Ref<engine::ScrollView> scrollView_;
    engine::Ref<BlockScorlling> scrollBlock_;
    std::deque<engine::Ref<TalkingMessage>> messages_;
    /// Of all rows there have ever been.
    float contentHeight_ = 0;
    /// Kept from one touch to the next.
    float flingVelocity_ = 0;
    bool isTouchEnable_ = true, fixScreen_ = false;
};
