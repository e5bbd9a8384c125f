/*
 * Keeps the typed text and shows either it or the placeholder in one label; refresh() chooses
 * after each change. Typing arrives through insert() and deleteBackward(), which ask the subclass
 * hook first and change the content if it declines. One input at a time has the focus.
 */
#include "widgets/TextInput.h"

#include "core/Text.h"
#include "input/Keyboard.h"

namespace engine {
namespace {

constexpr Color kPlaceholderColor{130, 130, 130};
constexpr float kKeyboardSlide = 0.25f;

}  // namespace

void TextInput::setContent(std::string content) {
    content_ = std::move(content);
    refresh();
}

int TextInput::characterCount() const { return static_cast<int>(engine::characterCount(content_)); }

void TextInput::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refresh();
}

void TextInput::setTextColor(Color color) {
    textColor_ = color;
    refresh();
}

bool TextInput::hasKeyboard() const { return Keyboard::focus() == this; }

bool TextInput::attachKeyboard() {
    if (hasKeyboard()) return true;
    // The present holder lets go before onAttach() is asked, so a refusal there leaves the
    // keyboard without a holder.
    if (Keyboard::focus() && !Keyboard::focus()->detachKeyboard()) return false;
    if (onAttach()) return false;
    Keyboard::setFocus(this);
    keyboardWillShow(kKeyboardSlide);
    return true;
}

bool TextInput::detachKeyboard() {
    if (!hasKeyboard()) return true;
    if (onDetach()) return false;
    Keyboard::setFocus(nullptr);
    keyboardWillHide(kKeyboardSlide);
    return true;
}

void TextInput::insert(const std::string& text) {
    // Given "ab\ncd", this inserts "ab" and then reports the return key; "cd" is dropped.
    const std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && !onInsert(line)) setContent(content_ + line);
    if (line.size() < text.size() && !onInsert("\n")) detachKeyboard();
}

void TextInput::deleteBackward() {
    if (content_.empty()) return;
    const std::string rest(firstCharacters(content_, characterCount() - 1));
    // The hook is told bytes, not characters, and one character may take several.
    if (!onDelete(static_cast<int>(content_.size() - rest.size()))) setContent(rest);
}

void TextInput::onExit() {
    // The node is leaving, so a refusal cannot count here: the keyboard must not go on pointing at
    // it.
    if (!detachKeyboard()) Keyboard::setFocus(nullptr);
    SystemLabel::onExit();
}

void TextInput::refresh() {
    setText(content_.empty() ? placeholder_ : content_);
    setColor(content_.empty() ? kPlaceholderColor : textColor_);
}

}  // namespace engine
