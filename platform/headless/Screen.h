#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "json/Json.h"

namespace engine {
class Node;
}

/// What is in the window at one moment, in drawing order. Hidden, transparent and clipped-away nodes are left out;
/// those that merely lie under something else are not.
class Screen {
public:
    enum class Kind { Text, Picture, Button };

    struct Item {
        Kind kind;
        /// The text, the frame name or path, or for a button the first of those inside it.
        std::string name;
        /// The part that is in view, in design points.
        engine::Rect box;
        /// Of a sprite; good until the next frame.
        const engine::Node* node = nullptr;
    };

    Screen();

    std::vector<Item> all(Kind kind) const;
    /// Everything, in drawing order.
    const std::vector<Item>& all() const { return items_; }
    /// Texts that contain `name`, or pictures of that name with or without their folder.
    std::vector<Item> matching(Kind kind, std::string_view name) const;
    bool shows(std::string_view text) const { return !matching(Kind::Text, text).empty(); }
    bool showsPicture(std::string_view name) const { return !matching(Kind::Picture, name).empty(); }
    bool hasButtonAt(engine::Vec2 point) const;

    /// {"texts": [{"name", "box": [x, y, width, height]}], "pictures": [...], "buttons": [...]}
    engine::Json toJson() const;

private:
    void collect(engine::Node& node, const engine::Transform& parentToWindow, engine::Rect clip);
    void collectOwn(engine::Node& node, const engine::Rect& box);
    void nameButton(size_t index);

    std::vector<Item> items_;
};
