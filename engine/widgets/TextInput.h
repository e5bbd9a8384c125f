#pragma once

#include "scene/Label.h"

namespace engine {

/// A bare line of typed text: a system label that can take the keyboard. It handles no touches of its own. Subclasses
/// are told of each event first, and answer true when they have dealt with it or, for attach and detach, refuse it.
class TextInput : public SystemLabel {
public:
    explicit TextInput(float fontSize = 16) : SystemLabel({}, fontSize) {}

    /// What is shown in place of the placeholder.
    const std::string& content() const { return content_; }
    void setContent(std::string content);
    int characterCount() const;
    void setPlaceholder(std::string placeholder);
    void setTextColor(Color color);

    bool attachKeyboard();
    bool detachKeyboard();
    bool hasKeyboard() const;

    // From Keyboard.
    void insert(const std::string& text);
    void deleteBackward();
    virtual void compose(const std::string& /*text*/) {}

    void onExit() override;

protected:
    virtual bool onAttach() { return false; }
    virtual bool onDetach() { return false; }
    /// The return key comes as "\n".
    virtual bool onInsert(const std::string& /*text*/) { return false; }
    virtual bool onDelete(int /*bytes*/) { return false; }
    virtual void keyboardWillShow(float /*duration*/) {}
    virtual void keyboardWillHide(float /*duration*/) {}

private:
    void refresh();

    std::string content_, placeholder_;
    Color textColor_;
};

}  // namespace engine
