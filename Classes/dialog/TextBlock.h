#pragma once

// Running text in several colours, built from system-font labels.

#include <optional>
#include <string>
#include <string_view>

#include "scene/Label.h"

struct TextStyle {
    int fontSize = 16;
    engine::Align align = engine::Align::Left;
    engine::Color color = engine::kWhite;
    /// Drawn one point to the right and below; kClear for none.
    engine::Color shadow = engine::kClear;
    int lineSpacing = 0;
};

/// Adds a label with its lower left corner at `position`, over its shadow, and gives it back.
engine::SystemLabel* addShadowFont(engine::Node* parent, const std::string& text, engine::Vec2 position,
                                   engine::Size box, const TextStyle& style);

/// Adds `text` in lines of the given width, the first with its lower left corner at `position` and the rest below it.
/// "#" and two digits choose the colour of what follows: 00 white, 01 yellow, 02 blue, 03 green, 04 red, 05 magenta,
/// 06 black, 07 orange, 08 grey, 09 white.
void addText(engine::Node* parent, std::string_view text, engine::Vec2 position, float width, TextStyle style);

/// The colour that such a number stands for, if any.
std::optional<engine::Color> markupColor(int code);
