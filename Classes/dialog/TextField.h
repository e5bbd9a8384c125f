#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class EditBox;
}

/// The one-line input of the game's panels. What it reports of the typed text has no spaces.
class TextField : public engine::Layer {
public:
    /// The field itself stays at its panel's origin; `position` is in the panel's space. The limit counts characters.
    static TextField* create(engine::Vec2 position, engine::Size size, bool password, int maxLength) {
        return engine::make<TextField>(position, size, password, maxLength);
    }

    TextField(engine::Vec2 position, engine::Size size, bool password, int maxLength);

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    void setLimitNum(int maxLength);
    void removeEditBox() {}
    engine::EditBox* editBox() const { return editBox_; }

private:
    void onTextChanged(const std::string& text);

    engine::EditBox* editBox_;
    std::string text_;
};
