#pragma once

// The few lines that every panel would otherwise repeat.

#include <string>

#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/Menu.h"

/// The rim of white text that stands on pictures.
inline constexpr engine::Color kTextRim{28, 33, 51};
/// The tint of what cannot be used.
inline constexpr engine::Color kDisabledTint{128, 128, 128};

/// Adds `child` at fractions of its parent's size and gives it back: `place(card, getLable("tank", 20), 0.5f, 0.9f)`.
template <class Child, class... ZAndTag>
Child* place(engine::Node* parent, Child* child, float x, float y, ZAndTag... zAndTag) {
    return parent->addAt(child, parent->size().at(x, y), zAndTag...);
}

/// The same for a new sprite of a frame or a file.
template <class... ZAndTag>
engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, float x, float y, ZAndTag... zAndTag) {
    return place(parent, engine::Sprite::create(picture), x, y, zAndTag...);
}

/// The same for a button in a menu of its own, which lies at the parent's origin.
engine::ImageItem* addButton(engine::Node* parent, const std::string& normal, const std::string& pressed, float x,
                             float y, engine::MenuItem::Handler handler, int priority = engine::kMenuPriority);

/// For a centred sprite that serves as a button: its area stays as it is while it shrinks under the finger.
inline bool isOnUnscaled(const engine::Node& button, const engine::Touch& touch) {
    const engine::Rect area(button.position() - button.size().center(), button.size());
    return area.contains(button.parent()->toNodeSpace(touch.location));
}

/// Write into a label of either kind, as found by tag: `setText(child(kCost), 500)`. Anything else is left alone.
void setText(engine::Node* label, std::string text);
void setText(engine::Node* label, int number);

/// The x scale of a bar that shows `value` out of `limit`. A limit of 0 or less gives an empty bar.
inline float barScale(float value, float limit) { return limit > 0 ? value / limit : 0; }
