/*
 * Builds one window for three kinds of text, chosen by mode, and scrolls the text inside a fixed
 * clip. The frame is made first, because the title, the text and the buttons are placed on it or
 * measured from it. addText also works out scrollLimit_, the range that the touch handlers hold
 * textLayer_ to.
 */
#include "settings/SetLayer.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

constexpr int kTouchPriority = 10, kTextZ = 100;
constexpr float kTitleY = 0.92f;
constexpr float kFlingFactor = 6;

}  // namespace

SetLayer::SetLayer(int mode) {
    using namespace GameConstants;
    for (const char* sheet : {PublicPicturesSheet, RetainPicturesSheet, BarracksGroupSheet})
        SpriteFrame::loadSheet(sheet);
    if (mode == kAnnouncement) SpriteFrame::loadSheet("Public_pictures/Ui_Daily.plist");

    frame_ = addPicture(this, mode == kAnnouncement ? "Daily_background_1.png" : Background1Picture, 0.5f, 0.5f);
    addTitle(mode);
    addText(mode);
    addButton(frame_, ExitButton0Picture, ExitButton1Picture, 0.91f, 0.91f, {this, &SetLayer::callbackClosed});
    if (mode != kAnnouncement) {
        addButton(frame_, "button_return_0.png", "button_return_1.png", 0.07f, 0.93f,
                  {this, &SetLayer::callbackReturn});
    }
    listenForTouches(kTouchPriority, Swallow::Yes);
}

void SetLayer::addTitle(int mode) {
    if (mode == kAnnouncement) {
        addPicture(frame_, "Daily_t.png", 0.5f, kTitleY);
        addPicture(frame_, "notice.png", 0.5f, kTitleY);
    } else {
        addPicture(frame_, "Public_pictures/menu_background_0.png", 0.5f, kTitleY);
        place(frame_, getLable(mode == kHelp ? "帮助" : "关于", 35), 0.5f, kTitleY)->setOutline(kTextRim);
    }
}

void SetLayer::addText(int mode) {
    const Rect frame = frame_->boundingBox();
    Node* clipLayer = addChild(make<Layer>(), kTextZ);
    // Shows the band from 0.1 to 0.85 of the frame's height. textLayer_ moves inside this node, so
    // the band stays put.
    clipLayer->setClip({0, frame.y + 0.1f * frame.height, width(), 0.75f * frame.height});
    textLayer_ = clipLayer->addChild(make<Layer>());

    const char* key = mode == kAnnouncement ? "announcement" : mode == kHelp ? "help" : "about";
    SystemLabel* text = getLable(hub().getBuilderCfg()["data"][key]["content"].asString(),
                                 static_cast<int>(getlableSize(mode == kAnnouncement ? 20 : 35)));
    if (mode == kAnnouncement && isSmallScreen()) text->setScale(0.9f);
    text->setColor(kBlack);
    text->setAnchor({0.5f, 1});
    textLayer_->addAt(text, frame.origin() + frame.size().at(0.5f, 0.82f));
    // Scrolled fully, an unscaled long text ends at 0.82 - 0.65 = 0.17 of the frame, just above
    // the clip's edge. A frame of 400 and a text of 500 give 500 - 260 = 240; a text that fits
    // gives 0.
    scrollLimit_ = std::max(0.f, text->height() - 0.65f * frame.height);
}

bool SetLayer::touchBegan(const Touch&) { return true; }

void SetLayer::touchMoved(const Touch& touch) {
    fling_ = kFlingFactor * touch.delta().y;
    const float across = (touch.location.x - frame_->boundingBox().x) / frame_->width();
    if (across <= 0.05f || across >= 0.95f) return;

    dragging_ = true;
    const float give = 0.1f * height();
    // The text can be pulled a tenth of the layer's height past either end; touchEnded brings it
    // back.
    textLayer_->setY(std::clamp(textLayer_->position().y + touch.delta().y, -give, scrollLimit_ + give));
}

void SetLayer::touchEnded(const Touch&) {
    if (!std::exchange(dragging_, false)) return;
    const Vec2 from = textLayer_->position();
    // With the text at 200, a last move of 15 and a limit of 240, the goal is 200 + 6 * 15 = 290,
    // cut to 240.
    textLayer_->runAction(act::sineOut(act::moveTo(0.4f, {from.x, std::clamp(from.y + fling_, 0.f, scrollLimit_)})));
}

void SetLayer::callbackClosed() {
    if (hub().getisLandedDailySign()) {
        hub().setIsShowNotes(true);
        signIn().askForCalendar();
    }
    panelHost().removeSetLayer();
}

// Both steps go through panelHost(), so no member is touched once the layer has been removed.
void SetLayer::callbackReturn() {
    panelHost().removeSetLayer();
    panelHost().addSettingLayer();
}
