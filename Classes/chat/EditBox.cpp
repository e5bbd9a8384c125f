/*
 * Creates the input box, with its height and position adjusted to the kind of screen.
 */
#include "chat/EditBox.h"

#include "data/DataManager.h"
#include "economy/shop/Labels.h"

namespace {

constexpr int kLongestInput = 50;

}  // namespace

bool EditBox::init(engine::Vec2 point, engine::Size size) {
    // A height of 50 stays 50 on a small screen and becomes 45 on others.
    size.height = size.height * (isSmallScreen() ? 0.8f : 0.7f) + 10;
    point.y *= isSmallScreen() ? 0.9f : 0.7f;

    box_ = addAt(engine::make<engine::EditBox>(size, "Chatspirte_InputBackground.png"), point);
    box_->setFontColor(engine::kRed);
    if (hub().isTablet()) box_->setAnchor({0.5f, 0.4f});
    box_->setPlaceholder("点击输入");
    box_->setMaxLength(kLongestInput);
    return true;
}
