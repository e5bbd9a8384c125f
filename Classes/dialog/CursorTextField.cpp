/*
 * Edits one line of text through the device keyboard. The real text lives in text_, while the base
 * class gets what is displayed, which is asterisks for a password. Touches open and close the
 * keyboard, its insert and delete events rebuild the text through setString, and its show and hide
 * events slide a chosen node between two points.
 */
#include "dialog/CursorTextField.h"

#include <algorithm>

#include "Engine.h"
#include "text/Font.h"

using namespace engine;

// Fields are to be made here: the constructor alone leaves cursor_ null, and the methods that
// move, colour or show the cursor do not check for that.
CursorTextField* CursorTextField::textFieldWithPlaceHolder(const std::string& placeholder, float fontSize) {
    auto* field = make<CursorTextField>(fontSize);
    field->setPlaceholder(placeholder);
    field->initCursorSprite(static_cast<int>(fontSize));
    return field;
}

CursorTextField::CursorTextField(float fontSize) : TextInput(fontSize) {
    listenForTouches(kMenuPriority, Swallow::Yes);
}

void CursorTextField::initCursorSprite(int cursorHeight) {
    cursor_ = addAt(make<ColorLayer>(kWhite, Size(4, cursorHeight)), size().at(0, 0.5f));
    cursor_->setPlacedByCorner(false);
    cursor_->setVisible(false);
    cursor_->runAction(act::forever(act::sequence({act::fadeOut(0.25f), act::fadeIn(0.25f)})));
}

// Call this after setString, since it takes the right end of the field's new size.
void CursorTextField::updateCursorSpriteXY() { cursor_->setPosition(size().at(1, 0.5f)); }

void CursorTextField::setString(std::string text) {
    text_ = std::move(text);
    setContent(isPassword_ ? std::string(text_.size(), '*') : text_);
}

void CursorTextField::setShowPoint(Node* node, Vec2 point) {
    movingNode_ = node;
    showPoint_ = point;
}

void CursorTextField::setHidePoint(Node* node, Vec2 point) {
    movingNode_ = node;
    hidePoint_ = point;
}

// The area keeps its first size while the text grows, and is aligned by the anchor so that it
// stays in place. With a text 100 wide, a designed width of 60 and an anchor of 0.5 it starts at
// 20 and is still centred on 50.
Rect CursorTextField::getRect() {
    if (designedSize_ == Size()) designedSize_ = size();
    const Size spare{width() - designedSize_.width, height() - designedSize_.height};
    return {spare.at(anchor().x, anchor().y), designedSize_};
}

// Only a touch that began inside gets here, so closing means that the finger slid out before it
// was lifted.
void CursorTextField::touchEnded(const Touch& touch) { isInTextField(touch) ? openIME() : closeIME(); }

void CursorTextField::openIME() {
    cursor_->setVisible(true);
    cursor_->setX(Font::width(content(), fontSize()));
    attachKeyboard();
}

void CursorTextField::closeIME() {
    cursor_->setVisible(false);
    detachKeyboard();
}

bool CursorTextField::onAttach() {
    isAttached_ = true;
    cursor_->setVisible(true);
    return false;
}

bool CursorTextField::onDetach() {
    isAttached_ = false;
    cursor_->setVisible(false);
    return false;
}

bool CursorTextField::onInsert(const std::string& text) {
    // A newline is never stored; it ends the input. Spaces are stripped from other input below.
    if (text == "\n") {
        closeIME();
    } else if (limit_ <= 0 || characterCount() < limit_) {
        std::string longer = text_ + text;
        std::erase(longer, ' ');
        setString(std::move(longer));
        updateCursorSpriteXY();
    }
    return true;
}

bool CursorTextField::onDelete(int bytes) {
    // The count is capped at the text's length, so deleting 5 bytes from a text of 3 leaves it
    // empty.
    setString(text_.substr(0, text_.size() - std::min<size_t>(bytes, text_.size())));
    updateCursorSpriteXY();
    return true;
}

void CursorTextField::keyboardWillShow(float duration) {
    if (isAttached_ && movingNode_) movingNode_->runAction(act::moveTo(duration, showPoint_));
}

void CursorTextField::keyboardWillHide(float duration) {
    // A field that is still attached keeps its cursor and leaves the node where it is.
    if (isAttached_) return;
    cursor_->setVisible(false);
    if (movingNode_) movingNode_->runAction(act::moveTo(duration, hidePoint_));
}
