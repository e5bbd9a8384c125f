#pragma once

#include <string>

#include "widgets/TextInput.h"

/// A bare line of input with a blinking cursor. It takes no spaces, can hide a password, and can move a node out of the
/// keyboard's way.
class CursorTextField : public engine::TextInput {
public:
    static CursorTextField* textFieldWithPlaceHolder(const std::string& placeholder, float fontSize);

    explicit CursorTextField(float fontSize);

    const std::string& getString() const { return text_; }
    void setString(std::string text);
    bool getIsPsw() const { return isPassword_; }
    void setIsPsw(bool password) { isPassword_ = password; }
    /// In characters; 0 or less is no limit.
    int getLimitNum() const { return limit_; }
    void setLimitNum(int limit) { limit_ = limit; }
    void setCursorColor(engine::Color color) { cursor_->setColor(color); }
    /// The size of the touch area, which otherwise is that of the text when it is first touched.
    void setCustomTextFieldSize(engine::Size size) { designedSize_ = size; }
    /// Where `node` goes when the keyboard comes, and when it leaves.
    void setShowPoint(engine::Node* node, engine::Vec2 point);
    void setHidePoint(engine::Node* node, engine::Vec2 point);

    void openIME();
    void closeIME();
    /// The touch area, in the field's own space.
    engine::Rect getRect();
    bool isInTextField(const engine::Touch& touch) { return getRect().contains(toNodeSpace(touch.location)); }

    bool touchBegan(const engine::Touch& touch) override { return isInTextField(touch); }
    void touchEnded(const engine::Touch& touch) override;

private:
    bool onAttach() override;
    bool onDetach() override;
    bool onInsert(const std::string& text) override;
    bool onDelete(int bytes) override;
    void keyboardWillShow(float duration) override;
    void keyboardWillHide(float duration) override;
    void initCursorSprite(int height);
    void updateCursorSpriteXY();

    engine::Node* cursor_ = nullptr;
    std::string text_;
    engine::Size designedSize_;
    int limit_ = 0;
    bool isPassword_ = false, isAttached_ = false;
    engine::Vec2 showPoint_, hidePoint_;
    engine::Weak<engine::Node> movingNode_;  // usually an ancestor, which the field must not own
};
