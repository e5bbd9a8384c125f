/*
 * Keeps the focused input in one shared Weak<TextInput>, has the host show or hide its keyboard
 * when the focus is set, and drops typing while nothing has the focus.
 */
#include "input/Keyboard.h"

#include "core/Host.h"
#include "widgets/TextInput.h"

namespace engine::Keyboard {

TextInput* focus() { return immortal<Weak<TextInput>>(); }

void setFocus(TextInput* input) {
    immortal<Weak<TextInput>>() = input;
    input ? Host::current().showKeyboard(input->windowBox()) : Host::current().hideKeyboard();
}

void insert(const std::string& text) {
    if (focus()) focus()->insert(text);
}

void deleteBackward() {
    if (focus()) focus()->deleteBackward();
}

void compose(const std::string& text) {
    if (focus()) focus()->compose(text);
}

}  // namespace engine::Keyboard
