#pragma once

#include <string>

namespace engine {
class TextInput;
}

/// Carries typing from the host to the one text input that has the focus.
namespace engine::Keyboard {

TextInput* focus();
/// For TextInput, which asks its delegate first.
void setFocus(TextInput* input);

/// Committed UTF-8 text; the return key is "\n".
void insert(const std::string& text);
void deleteBackward();
/// What the input method is still putting together; shown, but not yet part of the text.
void compose(const std::string& text);

}  // namespace engine::Keyboard
