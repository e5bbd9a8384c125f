/*
 * Lays out the card and turns a tap on its large button into callbackButton. A subclass must call
 * buildCard first, because the touch methods use button_ without a check.
 */
#include "dialog/CardDialog.h"

#include "Engine.h"
#include "dialog/Widgets.h"

using namespace engine;

namespace {
constexpr float kPressedScale = 0.9f;
}

void CardDialog::buildCard(int buttonPriority, int closePriority) {
    card_ = addAt(Sprite::create("background_2.png"), windowSize().center());
    addButton(card_, "button_exit_0.png", "button_exit_1.png", 0.892f, 0.84f, {this, &CardDialog::callbackClosed},
              closePriority)
        ->parent()
        ->setZOrder(1);
    button_ = addPicture(card_, "button_acceleration_0.png", 0.5f, 0.2f, 1);
    listenForTouches(buttonPriority, Swallow::Yes);
}

// The test disregards the pressed scale, so a finger at the rim does not lose the button when it
// shrinks.
bool CardDialog::isOnButton(const Touch& touch) const { return isOnUnscaled(*button_, touch); }

bool CardDialog::touchBegan(const Touch& touch) {
    if (!isOnButton(touch)) return false;
    button_->setScale(kPressedScale);
    return true;
}

void CardDialog::touchMoved(const Touch& touch) {
    // Sliding off restores the size. Sliding back does not shrink the button again, yet lifting
    // the finger there still counts as a tap.
    if (!isOnButton(touch)) button_->setScale(1);
}

void CardDialog::touchEnded(const Touch& touch) {
    button_->setScale(1);
    if (isOnButton(touch)) callbackButton();
}

void CardDialog::touchCancelled(const Touch&) { button_->setScale(1); }
