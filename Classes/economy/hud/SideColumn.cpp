/*
 * Slides a set of nodes between their layout positions and the fold button, fading them on the
 * way. gather must come first, as it stores the fold button and the positions that toggle uses.
 * The caller has to call enableButtons after unfolding.
 */
#include "economy/hud/SideColumn.h"

#include "Engine.h"

using namespace engine;

namespace {

constexpr int kFoldFrames = 7;
constexpr float kFrameSeconds = 0.075f;
// The tag lets toggle stop a slide without ending a node's other actions, such as the endless
// pulse of a badge.
constexpr int kSlideAction = 1;

Action* slideAway(Vec2 goal) {
    return act::together(
        {act::exponentialIn(act::moveTo(SideColumn::kSlideSeconds, goal)), act::fadeOut(SideColumn::kSlideSeconds)});
}

Action* slideOut(Vec2 goal) {
    return act::together(
        {act::exponentialOut(act::moveTo(SideColumn::kSlideSeconds, goal)), act::fadeIn(SideColumn::kSlideSeconds)});
}

}  // namespace

void SideColumn::gather(ImageItem* foldButton, const std::vector<Node*>& nodes) {
    foldButton_ = foldButton;
    for (Node* node : nodes) {
        // The position is saved before the node is moved; afterwards the layout's place would be
        // lost.
        slots_.push_back({node, node->position()});
        node->setPosition(foldButton->position());
        node->setOpacity(0);
    }
    setButtonsEnabled(false);
}

void SideColumn::toggle() {
    folded_ = !folded_;
    turnFoldButton();
    setButtonsEnabled(false);
    for (const auto& [node, unfoldedPosition] : slots_) {
        node->stopActionByTag(kSlideAction);
        node->runAction(folded_ ? slideAway(foldButton_->position()) : slideOut(unfoldedPosition), kSlideAction);
    }
}

void SideColumn::turnFoldButton() {
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < kFoldFrames; ++i) {
        // Unfolding plays pictures 0 to 6, folding plays them from 6 down to 0.
        frames.push_back(SpriteFrame::named(fmt::format("MianMenu_{}.png", folded_ ? kFoldFrames - 1 - i : i)));
    }
    foldButton_->setPressedImage(Sprite::create(folded_ ? "MianMenu_1.png" : "MianMenu_5.png"));
    foldButton_->normalImage()->stopAllActions();
    foldButton_->normalImage()->runAction(act::animate(frames, kFrameSeconds));
}

void SideColumn::setButtonsEnabled(bool enabled) {
    for (const Slot& slot : slots_) {
        // Nodes that are not menu items, such as plain pictures, are skipped.
        if (auto* button = dynamic_cast<MenuItem*>(slot.node)) button->setEnabled(enabled);
    }
}
