/*
 * Joins a touchable box with an inner line that receives the keyboard's events. Inserted and
 * deleted text goes through edit, which applies the length limit, stores the result by setText and
 * reports a change. Each change ends in refresh, which derives the shown string, the scroll offset
 * and the cursor from the stored state. Text still being composed is kept apart from the stored
 * text and only shown after it.
 */
#include "widgets/EditBox.h"

#include <algorithm>

#include "actions/Actions.h"
#include "core/Text.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "widgets/TextInput.h"

namespace engine {
namespace {

constexpr float kPadding = 8, kCursorWidth = 2;

/// Cuts its children to its own box.
class Viewport : public Node {
    // Computed anew at each call, as the box may have moved; the member keeps the rectangle alive
    // behind the returned pointer.
    const Rect* clip() const override { return &(box_ = windowBox()); }

    mutable Rect box_;
};

}  // namespace

/// The label inside the box, which passes the keyboard's events up to it.
class EditBox::Line : public TextInput {
public:
    explicit Line(EditBox* box) : box_(box) {}

private:
    bool onInsert(const std::string& text) override {
        if (!box_) return true;
        if (text != "\n") {
            box_->edit(box_->text_ + text);
        } else if (detachKeyboard()) {
            box_->onReturn();
        }
        return true;
    }

    bool onDelete(int) override {
        if (box_ && !box_->text_.empty()) {
            // Counts characters, not bytes, so a character of several bytes goes as a whole. Each
            // call removes one, whatever the argument says.
            box_->edit(std::string(firstCharacters(box_->text_, engine::characterCount(box_->text_) - 1)));
        }
        return true;
    }

    void compose(const std::string& text) override {
        if (!box_) return;
        // Neither text() nor onTextChanged sees this part until it is inserted.
        box_->composition_ = text;
        box_->refresh();
    }

    void keyboardWillShow(float) override {
        compose("");
        if (box_) box_->onEditingBegan();
    }

    void keyboardWillHide(float) override {
        compose("");
        if (box_) box_->onEditingEnded();
    }

    // Weak because the box owns the line, and a strong reference back would keep both alive. The
    // handlers test it for the case that the box has gone.
    Weak<EditBox> box_;
};

EditBox::EditBox(Size size, const std::string& backgroundPicture) {
    setSize(size);
    setAnchor({0.5f, 0.5f});
    if (!backgroundPicture.empty()) addAt(NineSlice::create(backgroundPicture, size), size.center());

    viewport_ = addAt(make<Viewport>(), {kPadding, 0});
    viewport_->setSize({size.width - 2 * kPadding, size.height});
    line_ = viewport_->addChild(make<Line>(this));
    line_->setAnchor({0, 0.5f});
    cursor_ = viewport_->addChild(make<ColorLayer>(kWhite));
    // Comes after the line, cursor and viewport, which it uses directly or through refresh. A
    // height of 30 gives size 18, while 50 would give 30 and is held at 24.
    setFontSize(std::clamp(size.height * 0.6f, 12.f, 24.f));
    listenForTouches(0, Swallow::Yes);
}

EditBox::~EditBox() = default;

void EditBox::setText(std::string text) {
    text_ = std::move(text);
    refresh();
}

void EditBox::setPlaceholder(std::string placeholder) { line_->setPlaceholder(std::move(placeholder)); }

void EditBox::setFontColor(Color color) {
    line_->setTextColor(color);
    cursor_->setColor(color);
}

void EditBox::setFontSize(float size) {
    line_->setFontSize(size);
    cursor_->setSize({kCursorWidth, size * 1.1f});
    refresh();
}

void EditBox::setPassword(bool masked) {
    masked_ = masked;
    refresh();
}

bool EditBox::touchBegan(const Touch& touch) {
    if (isShown() && containsWindowPoint(touch.location)) return true;
    // A touch elsewhere ends the editing but is not claimed, so others can still receive it.
    line_->detachKeyboard();
    return false;
}

void EditBox::touchEnded(const Touch& touch) {
    if (containsWindowPoint(touch.location)) line_->attachKeyboard();
}

void EditBox::edit(std::string text) {
    // Cuts at the byte length of the allowed characters, so none is split. setText alone applies
    // no limit.
    if (maxLength_ > 0) text.resize(firstCharacters(text, maxLength_).size());
    composition_.clear();
    // Has to be compared before the text is moved away.
    const bool changed = text != text_;
    setText(std::move(text));
    // Passes a copy, so that a handler may call setText without changing the string it is reading.
    if (changed) onTextChanged(std::string(text_));
}

void EditBox::refresh() {
    const std::string typed = text_ + composition_;
    line_->setContent(masked_ ? std::string(characterCount(typed), '*') : typed);

    // While typing, a text that is too long shows its end.
    const bool editing = line_->hasKeyboard();
    // An empty text counts as 0 wide, even if the line shows a placeholder, which keeps the cursor
    // at the left.
    const float textWidth = typed.empty() ? 0 : line_->width();
    // A box 200 wide has a viewport of 184. A text of 250 is then shifted to 184 - 2 - 250 = -68,
    // which leaves the cursor at 182, just inside the right edge.
    const float left = editing ? std::min(0.f, viewport_->width() - kCursorWidth - textWidth) : 0;
    line_->setPosition({left, height() / 2});

    cursor_->setPosition({left + textWidth, (height() - cursor_->height()) / 2});
    // Stops the old blinking first, or each refresh would add another. The visibility is set next
    // because the cursor may have been stopped while hidden.
    cursor_->stopAllActions();
    cursor_->setVisible(editing);
    if (editing) {
        cursor_->runAction(act::forever(act::sequence({act::delay(0.5f), act::hide(), act::delay(0.5f), act::show()})));
    }
}

}  // namespace engine
