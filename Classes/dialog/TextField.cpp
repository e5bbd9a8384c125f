/*
 * Wraps an edit box and keeps its own copy of the text, which `getString` returns. Typing reaches
 * that copy through `onTextChanged`, which strips the spaces, while `setString` writes both the
 * copy and the box.
 */
#include "dialog/TextField.h"

#include "data/DataManager.h"
#include "economy/shop/Labels.h"
#include "widgets/EditBox.h"

using namespace engine;

namespace {
constexpr float kShrink = 0.8f;
}

TextField::TextField(Vec2 position, Size size, bool password, int maxLength) {
    if (hub().isTablet()) position.y -= 8;
    // Shrunk before the shift below, which depends on the width: 200 becomes 160 and shifts by 32,
    // against 20 on other screens.
    if (isSmallScreen()) size = size * kShrink;
    position.x += size.width * (isSmallScreen() ? 0.2f : 0.1f);

    editBox_ = addAt(make<EditBox>(size, "Public_pictures/green_edit.png"), position);
    if (!isSmallScreen()) editBox_->setScale(kShrink);
    editBox_->setFontColor(kRed);
    editBox_->setPlaceholder("点击输入");
    editBox_->setMaxLength(maxLength);
    editBox_->setPassword(password);
    editBox_->onTextChanged = {this, &TextField::onTextChanged};
    editBox_->onEditingBegan = editBox_->onEditingEnded = {this, [this] { setScale(1); }};
}

void TextField::setString(const std::string& text) {
    text_ = text;
    editBox_->setText(text);
}

void TextField::setLimitNum(int maxLength) { editBox_->setMaxLength(maxLength); }

void TextField::onTextChanged(const std::string& text) {
    text_ = text;
    // Only the copy loses its spaces; the box is not rewritten.
    std::erase(text_, ' ');
}
