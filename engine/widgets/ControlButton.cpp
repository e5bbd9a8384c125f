/*
 * Shows a button through one nine-slice child, whose picture, size and scale follow from the
 * button's state. Changes to the enabled or pressed flag, a picture or the size all end in
 * updateLook. A claimed touch runs from touchBegan through touchMoved to touchEnded, which calls
 * the handler.
 */
#include "widgets/ControlButton.h"

#include "scene/Sprite.h"

namespace engine {

ControlButton::ControlButton(const std::string& normalPicture) {
    setAnchor({0.5f, 0.5f});
    // Must exist before setBackground, because updateLook uses it without a test.
    background_ = addChild(make<NineSlice>(), -1);
    setBackground(State::Normal, normalPicture);
    if (pictures_[0]) setSize(pictures_[0]->size);
    listenForTouches(0, Swallow::Yes);
}

ControlButton::~ControlButton() = default;

void ControlButton::setBackground(State state, const std::string& picture) {
    pictures_[static_cast<size_t>(state)] = picture.empty() ? nullptr : SpriteFrame::named(picture);
    updateLook();
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateLook();
}

void ControlButton::setSize(Size size) {
    Node::setSize(size);
    updateLook();
}

void ControlButton::setColor(Color color) {
    Node::setColor(color);
    background_->setColor(color);
}

void ControlButton::setOpacity(int opacity) {
    Node::setOpacity(opacity);
    background_->setOpacity(opacity);
}

bool ControlButton::touchBegan(const Touch& touch) {
    if (!enabled_ || !isShown() || !containsWindowPoint(touch.location)) return false;
    setPressed(true);
    return true;
}

// Sliding off releases the look and sliding back restores it, while the touch stays claimed.
void ControlButton::touchMoved(const Touch& touch) { setPressed(containsWindowPoint(touch.location)); }

void ControlButton::touchEnded(const Touch& touch) {
    setPressed(false);
    // Enabled is tested again, since the button may have been disabled during the press.
    if (enabled_ && containsWindowPoint(touch.location)) handler_(this);
}

void ControlButton::setPressed(bool pressed) {
    pressed_ = pressed;
    updateLook();
}

void ControlButton::updateLook() {
    const State state = !enabled_ ? State::Disabled : pressed_ ? State::Pressed : State::Normal;
    SpriteFrame* picture = pictures_[static_cast<size_t>(state)];
    // A state without a picture of its own falls back to the normal one.
    background_->setFrame(picture ? picture : pictures_[0].get());
    background_->setSize(size());
    background_->setPosition(size().center());
    background_->setScale(pressed_ && zoomOnTouch_ ? 1.06f : 1);
}

}  // namespace engine
