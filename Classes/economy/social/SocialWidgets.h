#pragma once

// What the social screens' rows and panels have in common.

#include <string>

#include "scene/Node.h"

class TextField;

inline constexpr int kLongestClanName = 10, kLongestClanDescription = 18;

/// Every flag has a picture for each kind of place.
enum class FlagPicture { Large, PlayerRow, ClanRow };

/// Null for a negative flag, which stands for none.
engine::Node* createFlag(int flag, FlagPicture picture);
/// Makes the flag the holder's only child.
void showFlag(engine::Node* holder, int flag, FlagPicture picture);

/// `setText`, and then `fitSmallScreen`.
void setFittedText(engine::Node* label, std::string text);
void setFittedText(engine::Node* label, int number);
/// Scales a label down, if need be, so that what players have typed stays in its place.
void shrinkToWidth(engine::Node* label, float width);

TextField* createSocialField(engine::Vec2 position, int maxLength);

/// The nearest place to `wanted` at which something of that size, centred there, is wholly in the window.
engine::Vec2 keepInWindow(engine::Vec2 wanted, engine::Size size);
