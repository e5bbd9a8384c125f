#pragma once

// The lettering of chat rows. In a message, "#" and the two bytes after it are a number: 0 to 9 choose the colour of
// what follows, as in dialog/TextBlock.h, and 10 to 44 stand for the emoticons.

#include <array>
#include <string>
#include <string_view>

#include "scene/Node.h"

namespace chatText {

inline constexpr float kFontSize = 24, kLineHeight = 1.5f * kFontSize;
inline constexpr int kEmoticons = 35, kFirstEmoticonCode = 10;

/// The emoticons' picture names by number, made on first use and kept.
const std::array<std::string, kEmoticons>& InitExpressionNameVector();

/// The first picture stands in for a number beyond the list.
const std::string& emoticonPicture(int index);

float getStrLength(std::string_view text);

/// Adds a line of text over its black shadow, by its lower left corner.
void addShadowFont(engine::Node* row, const std::string& text, engine::Vec2 position, engine::Color color);

/// Adds a message whose first line starts at (indent, 0) and whose other lines hang below it. Gives their number.
int addMessage(engine::Node* row, std::string_view text, float indent, float width, engine::Color color);

}  // namespace chatText
