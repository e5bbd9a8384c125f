/*
 * Flattens the running scene, and then the overlay above it, into one list of items in drawing
 * order. The walk happens once, in the constructor, and hands each node's transform and clip down
 * to its children. The queries only read that list, so a new Screen is needed once the game has
 * moved on.
 */
#include "headless/Screen.h"

#include <algorithm>
#include <cmath>

#include "ParticleSystem.h"
#include "core/Text.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/ControlButton.h"
#include "widgets/EditBox.h"
#include "widgets/MenuItem.h"

using namespace engine;

namespace {

// A disabled menu item or control does not count as a button, while an edit box does in any state.
bool isButton(Node& node) {
    if (auto* item = dynamic_cast<MenuItem*>(&node)) return item->isEnabled();
    if (auto* button = dynamic_cast<ControlButton*>(&node)) return button->isEnabled();
    return dynamic_cast<EditBox*>(&node);
}

/// As it is drawn: a label may hold bytes that are no UTF-8.
std::string readable(std::string_view text) {
    // Each call takes one character off the front of the view, which is what ends the loop.
    std::string result;
    while (!text.empty()) result += toUtf8(takeCharacter(text));
    return result;
}

}  // namespace

Screen::Screen() {
    const Rect window({}, windowSize());
    if (Scene* scene = Director::runningScene()) collect(*scene, {}, window);
    collect(Director::overlay(), {}, window);
}

void Screen::collect(Node& node, const Transform& parentToWindow, Rect clip) {
    // Hiding cuts off the whole subtree. A node that is transparent, empty or out of view only
    // loses its own entry, and its children are still visited.
    if (!node.isVisible()) return;
    const Transform toWindow = parentToWindow * node.toParent();
    // The node's clip is intersected without a transform, so it has to be in window points
    // already. The parameter is a copy: the narrowing reaches the children but not the siblings.
    if (const Rect* own = node.clip()) clip = clip.intersection(*own);
    const Rect box = toWindow.apply(Rect({}, node.size())).intersection(clip);
    const bool inView = box.width > 0 && box.height > 0;

    const size_t first = items_.size();
    const bool button = inView && isButton(node);
    // Entered before its contents and still nameless; the name is filled in once the children have
    // been collected.
    if (button) items_.push_back({Kind::Button, "", box});

    node.sortChildren();
    auto child = node.children().begin();
    // Children with a negative z-order are drawn behind their parent, so they are listed before
    // the node's own item and the rest after it.
    for (; child != node.children().end() && (*child)->zOrder() < 0; ++child) collect(**child, toWindow, clip);
    if (inView && node.opacity() > 0) collectOwn(node, box);
    // An effect is judged by its origin alone and gets a box of no size there, whatever the node's
    // size or opacity.
    if (auto* effect = dynamic_cast<ParticleSystem*>(&node); effect && clip.contains(toWindow.apply(Vec2()))) {
        items_.push_back({Kind::Picture, effect->GetName(), {toWindow.apply(Vec2()), {}}});
    }
    for (; child != node.children().end(); ++child) collect(**child, toWindow, clip);

    if (button) nameButton(first);
}

void Screen::collectOwn(Node& node, const Rect& box) {
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        if (SpriteFrame* frame = sprite->frame(); frame && !frame->name.empty()) {
            items_.push_back({Kind::Picture, frame->name, box, sprite});
        }
    } else if (auto* label = dynamic_cast<Label*>(&node); label && !label->text().empty()) {
        items_.push_back({Kind::Text, readable(label->text()), box});
    }
}

// Must run right after the button's subtree was collected, when everything past the index lies
// inside it. Contents of a picture "bg.png" and then a text "OK" give "OK"; without a text the
// first item lends its name, and with nothing inside the name stays empty.
void Screen::nameButton(size_t index) {
    const auto inside = items_.begin() + index + 1;
    const auto text = std::ranges::find(inside, items_.end(), Kind::Text, &Item::kind);
    if (inside != items_.end()) items_[index].name = (text != items_.end() ? text : inside)->name;
}

std::vector<Screen::Item> Screen::all(Kind kind) const {
    std::vector<Item> found;
    std::ranges::copy_if(items_, std::back_inserter(found), [&](const Item& item) { return item.kind == kind; });
    return found;
}

std::vector<Screen::Item> Screen::matching(Kind kind, std::string_view name) const {
    std::vector<Item> found = all(kind);
    std::erase_if(found, [&](const Item& item) {
        if (kind == Kind::Text) return item.name.find(name) == std::string::npos;
        // The slash keeps whole file names apart: "a.png" matches "ui/a.png" but not "extra.png".
        return item.name != name && !item.name.ends_with(fmt::format("/{}", name));
    });
    return found;
}

bool Screen::hasButtonAt(Vec2 point) const {
    return std::ranges::any_of(items_,
                               [&](const Item& item) { return item.kind == Kind::Button && item.box.contains(point); });
}

Json Screen::toJson() const {
    Json screen;
    for (auto [kind, key] : {std::pair(Kind::Text, "texts"), {Kind::Picture, "pictures"}, {Kind::Button, "buttons"}}) {
        Json list = Json::array();
        for (const Item& item : all(kind)) {
            Json box;
            // Rounded to the nearest whole point, halves away from zero: 10.5 becomes 11.
            for (float number : {item.box.x, item.box.y, item.box.width, item.box.height}) box.add(std::lround(number));
            list.add(Json::object({{"name", item.name}, {"box", box}}));
        }
        screen.set(key, list);
    }
    return screen;
}
