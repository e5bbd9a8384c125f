/*
 * Builds a tree of nodes from an XML layout file. A file is parsed and checked once per path, and
 * the result is kept. readLayout then loads the sprite sheets, has the loader make the root, and
 * lets Builder create the children recursively through the table of kinds. Builder relies on the
 * earlier check and looks up kinds without testing for null. Selectors and members are bound
 * through the root, and names it does not know are collected for the caller.
 */
#include "layout/LayoutReader.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "Engine.h"
#include "storage/Files.h"
#include "storage/Xml.h"
#include "widgets/ControlButton.h"

namespace engine {
namespace {

/// "12", "50%" or "100%-30".
float measure(std::string_view text, float whole) {
    // With a whole of 480, "100%-30" gives 480 - 30 = 450. A value without a percent sign ignores
    // `whole`.
    const size_t percent = text.find('%');
    if (percent == text.npos) return toFloat(text);
    return toFloat(text) * whole / 100 + toFloat(text.substr(percent + 1));
}

/// One element's attributes, read against the size of what it lies in.
struct Properties {
    // Only a reference, so the element must outlive this object.
    const XmlAttributes& attributes;
    Size parent;

    bool has(std::string_view name) const { return attributes.has(name); }
    const std::string& operator[](std::string_view name) const { return attributes.text(name); }

    /// Two numbers, or one that stands for both.
    Vec2 pair(std::string_view name) const {
        const auto words = split((*this)[name], " ");
        if (words.empty()) return {};
        // With a single word, front and back are the same text, yet each is measured against its
        // own side: "50%" in a parent of 400 by 300 gives 200 and 150.
        return {measure(words.front(), parent.width), measure(words.back(), parent.height)};
    }
    Size size(std::string_view name = "size") const { return {pair(name).x, pair(name).y}; }

    Color color(std::string_view name) const {
        // Skips the leading "#" and supplies a full alpha when none is written: "#336699" gives
        // "336699ff", while "#33669980" keeps its own 80. A missing attribute would leave just
        // "f", so callers test has() first.
        const std::string digits = ((*this)[name] + "ff").substr(1, 8);
        // Stays opaque white if the digits cannot be read.
        uint32_t rgba = 0xFFFFFFFF;
        std::from_chars(digits.data(), digits.data() + digits.size(), rgba, 16);
        return Color(rgba >> 24, rgba >> 16 & 255, rgba >> 8 & 255, rgba & 255);
    }

    SpriteFrame* picture() const { return has("picture") ? SpriteFrame::named((*this)["picture"]) : nullptr; }

    Align align() const {
        return (*this)["align"] == "left" ? Align::Left : (*this)["align"] == "right" ? Align::Right : Align::Center;
    }

    std::string text() const {
        std::string text = (*this)["text"];
        // Layout files write a line break as a backslash and an n; each pair becomes one newline
        // character.
        for (size_t at; (at = text.find("\\n")) != text.npos;) text.replace(at, 2, "\n");
        return text;
    }
};

template <class T>
T* sized(T* node, const Properties& p) {
    // Without the attribute the node keeps the size it was made with.
    if (p.has("size")) node->setSize(p.size());
    return node;
}

Node* makeSprite(const Properties& p) {
    auto* sprite = make<Sprite>(p.picture());
    // "x", "y" and "xy" all work, since one test looks at the start and the other at the end.
    sprite->setFlipX(p["flip"].starts_with('x'));
    sprite->setFlipY(p["flip"].ends_with('y'));
    return sprite;
}

Node* makeProgressBar(const Properties& p) {
    auto* bar = make<ProgressBar>(p.picture());
    bar->setPercentage(p.attributes.real("percentage"));
    return bar;
}

Node* makeLabel(const Properties& p) {
    // For a label, "size" is a single number, 16 by default; its dimensions come from "box".
    auto* label = SystemLabel::create(p.text(), p.attributes.real("size", 16), p.size("box"), p.align());
    if (p.has("outline")) label->setOutline(p.color("outline"));
    return label;
}

Node* makeBitmapLabel(const Properties& p) {
    auto* label = BitmapLabel::create(p.text(), p["font"]);
    label->setAlign(p.align());
    return label;
}

Node* makeMenu(const Properties& p) {
    Menu* menu = Menu::create();
    menu->setTouchPriority(p.attributes.integer("priority", kMenuPriority));
    return menu;
}

Node* makeItem(const Properties& p) {
    // The handler follows later, in Builder::bind.
    auto* item = ImageItem::create(p["normal"], p["pressed"], p["disabled"], {});
    item->setEnabled(p.attributes.flag("enabled", true));
    return item;
}

Node* makeButton(const Properties& p) {
    auto* button = sized(make<ControlButton>(p["normal"]), p);
    button->setBackground(ControlButton::State::Pressed, p["pressed"]);
    button->setBackground(ControlButton::State::Disabled, p["disabled"]);
    button->setEnabled(p.attributes.flag("enabled", true));
    button->setZoomOnTouch(p.attributes.flag("zoom", true));
    return button;
}

// Ties an element name to the attributes it accepts, separated by spaces, and to the function that
// makes its node. An attribute that a make function reads must be listed here, or isSound rejects
// the layouts that use it.
struct Kind {
    std::string_view element, attributes;
    Node* (*make)(const Properties&);
};

// Accepted on every element, and read by applyCommon, bind and the repeat loop in fill.
constexpr std::string_view kCommonAttributes =
    "tag member at z anchor scale rotation visible color opacity repeat step";
// Has no make function because the loader makes the root. It is kept out of kKinds, so a <Layout>
// inside another one counts as unknown.
constexpr Kind kRoot{"Layout", "class sheets size", nullptr};
constexpr Kind kKinds[] = {
    {"Node", "size", [](const Properties& p) -> Node* { return sized(make<Node>(), p); }},
    {"Layer", "size", [](const Properties& p) -> Node* { return sized(make<Layer>(), p); }},
    {"ColorLayer", "size", [](const Properties& p) -> Node* { return sized(make<ColorLayer>(), p); }},
    {"Sprite", "picture flip", makeSprite},
    {"NineSlice", "picture size", [](const Properties& p) -> Node* { return sized(make<NineSlice>(p.picture()), p); }},
    {"ProgressBar", "picture percentage", makeProgressBar},
    {"Label", "text size box align outline", makeLabel},
    {"BitmapLabel", "font text align", makeBitmapLabel},
    {"Menu", "priority", makeMenu},
    {"Item", "normal pressed disabled selector enabled", makeItem},
    {"Button", "normal pressed disabled size selector enabled zoom", makeButton},
};

const Kind* kindOf(const XmlElement& element) {
    const auto* found = std::ranges::find(kKinds, element.name, &Kind::element);
    return found == std::end(kKinds) ? nullptr : found;
}

// Checks the whole tree before any node exists; one unknown element or attribute rejects the
// entire layout.
bool isSound(const XmlElement& element, const Kind* kind, const std::string& path) {
    // The name test matters for the root, whose kind is given rather than looked up.
    if (!kind || kind->element != element.name) {
        logWarning("{}: unknown element <{}>", path, element.name);
        return false;
    }
    for (const auto& [name, value] : element.attributes) {
        if (std::ranges::count(split(kCommonAttributes, " "), name) +
                std::ranges::count(split(kind->attributes, " "), name) ==
            0) {
            logWarning("{}: <{}> has no attribute \"{}\"", path, element.name, name);
            return false;
        }
    }
    return std::ranges::all_of(element.children,
                               [&](const XmlElement& child) { return isSound(child, kindOf(child), path); });
}

const XmlElement* parsedLayout(const std::string& path) {
    // The map is never emptied, and its elements stay put when it grows, so the pointers handed
    // out remain valid. A file that failed keeps its empty entry and is not tried again.
    const auto [entry, isNew] =
        immortal<std::unordered_map<std::string, std::optional<XmlElement>>>().try_emplace(path);
    auto& root = entry->second;
    if (isNew) {
        root = XmlElement::parseFile(path);
        if (root && !isSound(*root, &kRoot, path)) root.reset();
    }
    return root ? &*root : nullptr;
}

class Builder {
public:
    Builder(LayoutRoot& root, std::vector<std::string>* unbound) : root_(root), unbound_(unbound) {}

    // Works depth first: a node's children are made, filled and bound before the node itself is
    // bound, and a child is added to its parent only after its own subtree is done.
    void fill(Node& node, const XmlElement& element, Size parentSize) {
        const Properties properties{element.attributes, parentSize};
        applyCommon(node, properties);
        // A <Menu> accepts no size, so percentages inside it refer to what the menu lies in.
        const Size ownSize = element.name == "Menu" ? parentSize : node.size();
        for (const XmlElement& entry : element.children) {
            const Properties entryProperties{entry.attributes, ownSize};
            // Each copy is built afresh with its whole subtree. With repeat 3, tag 5, at "10 0"
            // and step "40 0", the copies get tags 5, 6 and 7 and x positions 10, 50 and 90. A
            // repeat of 0 makes none.
            for (int copy = 0; copy < entry.attributes.integer("repeat", 1); ++copy) {
                Node* child = kindOf(entry)->make(entryProperties);
                fill(*child, entry, ownSize);
                // Without this test, copies of an untagged element would get tags counted up from
                // kNoTag.
                if (child->tag() != kNoTag) child->setTag(child->tag() + copy);
                node.addAt(child, child->position() + entryProperties.pair("step") * copy);
            }
        }
        bind(node, properties);
    }

private:
    static void applyCommon(Node& node, const Properties& p) {
        node.setTag(p.attributes.integer("tag", kNoTag));
        node.setZOrder(p.attributes.integer("z"));
        node.setPosition(p.pair("at"));
        node.setRotation(p.attributes.real("rotation"));
        node.setVisible(p.attributes.flag("visible", true));
        if (p.has("anchor")) node.setAnchor(p.pair("anchor"));
        if (p.has("scale")) node.setScale(p.pair("scale").x, p.pair("scale").y);
        if (p.has("color")) {
            node.setColor(p.color("color"));
            node.setOpacity(p.color("color").a);
        }
        // Must follow the color, whose alpha also sets the opacity: color "#ff000080" with opacity
        // "200" ends at 200.
        if (p.has("opacity")) node.setOpacity(p.attributes.integer("opacity"));
    }

    void bind(Node& node, const Properties& p) {
        if (p.has("selector")) {
            const auto handler = root_.resolveSelector(p["selector"]);
            // An unresolved name does not stop the build. Under "repeat" it is noted once for each
            // copy.
            if (!handler) noteUnbound(p["selector"]);
            if (auto* item = dynamic_cast<MenuItem*>(&node)) item->setHandler(handler);
            if (auto* button = dynamic_cast<ControlButton*>(&node)) button->setHandler(handler);
        }
        // assignMember does the assignment as part of the test, so it runs only when the attribute
        // is there.
        if (p.has("member") && !root_.assignMember(p["member"], &node)) noteUnbound(p["member"]);
    }

    void noteUnbound(const std::string& name) {
        if (unbound_) unbound_->push_back(name);
    }

    LayoutRoot& root_;
    std::vector<std::string>* unbound_;
};

}  // namespace

LayoutRoot* readLayout(const std::string& path, const LayoutLoader& loader, std::vector<std::string>* unbound) {
    const XmlElement* layout = parsedLayout(path);
    // The class named in the file must match the loader's, since the selectors and members are
    // resolved by the root that this loader makes.
    if (!layout || layout->attributes.text("class") != loader.className) {
        Files::reportMissing("layout", fmt::format("{} of class {}", path, loader.className));
        return nullptr;
    }
    // Sheets come before any node, because the make functions look up their pictures by name.
    for (const std::string_view sheet : split(layout->attributes.text("sheets"), " ")) {
        SpriteFrame::loadSheet(std::string(sheet));
    }

    LayoutRoot* root = loader.makeRoot();
    if (!root) return nullptr;
    // The root needs its size before fill, which measures the children's percentages against it.
    // Its own percentages refer to the window.
    sized(root, {layout->attributes, windowSize()});
    Builder(*root, unbound).fill(*root, *layout, windowSize());
    return root;
}

}  // namespace engine
