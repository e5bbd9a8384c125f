/*
 * Shows three landscape previews in fixed slots and turns them round by changing theme_, the
 * preview in the middle. The arrows go through turnTo, which starts the moves and locks the
 * buttons with busy_; updateVector ends the turn and unlocks them. Turning changes only this
 * panel: the town gets the landscape when the use button is pressed.
 */
#include "settings/ChangeLayer.h"

#include "Engine.h"
#include "core/Log.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

enum Button { kClose, kUse, kLeft, kRight };
// The frame lies above the middle preview, whose z is 10, and the name and the buttons lie above
// the frame.
constexpr int kFrameZ = 11, kMenuZ = 100, kNameZ = 101;
constexpr int kMenuTag = 100;
constexpr float kTurnSeconds = 0.1f;

/// The middle, the left and the right.
constexpr struct Slot {
    float x, y, scale;
    int z;
} kSlots[] = {{0.5f, 0.5f, 1, 10}, {0.25f, 0.667f, 0.667f, 5}, {0.75f, 0.667f, 0.667f, 5}};

std::string namePicture(int theme) { return fmt::format("Public_pictures/indesname_{}.png", theme); }

}  // namespace

ChangeLayer::ChangeLayer() {
    using namespace GameConstants;
    for (const char* sheet : {PublicPicturesSheet, RetainPicturesSheet, BarracksGroupSheet, ShopPicturesSheet}) {
        SpriteFrame::loadSheet(sheet);
    }
    panel_ = addPicture(this, Background1Picture, 0.5f, 0.5f);
    name_ = addPicture(panel_, namePicture(0), 0.5f, 0.787f, kNameZ);
    // Preview i starts in slot i, which agrees with slotOf as long as theme_ starts at 0.
    for (int i = 0; i < kThemes; ++i) {
        previews_[i] = addPicture(panel_, getPath(i), kSlots[i].x, kSlots[i].y, kSlots[i].z);
        previews_[i]->setScale(kSlots[i].scale);
    }
    addPicture(panel_, "Public_pictures/bj_kuang.png", kSlots[0].x, kSlots[0].y, kFrameZ);
    addButtons();
    tutorial().exctrueScript("replace_scene");
}

std::string ChangeLayer::getPath(int theme) { return fmt::format("Public_pictures/indes_{}.png", theme); }

void ChangeLayer::addButtons() {
    const struct {
        Button tag;
        const char *normal, *pressed;
        float x, y;
    } buttons[] = {{kClose, "button_exit_0.png", "button_exit_1.png", 0.949f, 0.914f},
                   {kUse, "use_0.png", "use_1.png", 0.5f, 0.143f},
                   {kLeft, "Public_pictures/bj_jt_2.png", "Public_pictures/bj_jt_3.png", 0.188f, 0.44f},
                   {kRight, "Public_pictures/bj_jt_0.png", "Public_pictures/bj_jt_1.png", 0.825f, 0.44f}};

    Menu* menu = panel_->addChild(Menu::create(), kMenuZ, kMenuTag);
    for (const auto& b : buttons) {
        menu->addAt(ImageItem::create(b.normal, b.pressed, {this, &ChangeLayer::callbackClosed}),
                    panel_->size().at(b.x, b.y), 0, b.tag);
    }
}

void ChangeLayer::callbackClosed(Node* sender) {
    // Drops presses during a turn, closing included, so a second turn cannot start from half-moved
    // previews.
    if (busy_) return;
    switch (sender->tag()) {
        case kUse: hub().changeBackGround(theme_); [[fallthrough]];
        case kClose: panelHost().removeChangeLayer(); break;
        case kLeft: runReplaceLeft(); break;
        case kRight: runReplaceRight(); break;
    }
}

void ChangeLayer::runReplaceLeft() {
    // Adding kThemes first keeps the remainder from going negative: from 0 it gives (0 + 3 - 1) %
    // 3 = 2.
    turnTo((theme_ + kThemes - 1) % kThemes);
    for (int i = 0; i < kThemes; ++i) logDebug("{},{},{}", theme_, slotOf(0), slotOf(i));
}

void ChangeLayer::turnTo(int theme) {
    theme_ = theme;
    busy_ = true;
    for (int i = 0; i < kThemes; ++i) {
        // slotOf already uses the new theme_. For theme 1, preview 1 goes to slot 0 in the middle,
        // preview 2 to slot 1 on the left and preview 0 to slot 2 on the right.
        const Slot& slot = kSlots[slotOf(i)];
        previews_[i]->runAction(act::together(
            {act::moveTo(kTurnSeconds, panel_->size().at(slot.x, slot.y)), act::scaleTo(kTurnSeconds, slot.scale)}));
    }
    // Waits as long as the moves take, so the new depths and name appear when the previews arrive.
    runAction(act::sequence({act::delay(kTurnSeconds), act::call({this, &ChangeLayer::updateVector})}));
}

void ChangeLayer::updateVector() {
    for (int i = 0; i < kThemes; ++i) previews_[i]->setZOrder(kSlots[slotOf(i)].z);
    name_->setPicture(namePicture(theme_));
    busy_ = false;
}
