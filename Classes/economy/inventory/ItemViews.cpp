/*
 * Draws an inventory row from one item's JSON, and the contents of a gift box into a message box.
 * Both use iconOf to find pictures and addShadowed for text. Opening a box also changes the hub,
 * since resources are credited in the same loop that draws them.
 */
#include "economy/inventory/ItemViews.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/CMyMessageBox.h"
#include "dialog/Widgets.h"

using namespace engine;

namespace {

constexpr struct {
    std::string_view key;
    const char* icon;
    void (DataManager::*credit)(int);
} kResources[] = {
    {"gem", "gem.png", &DataManager::AddGem},
    {"iron", "steel.png", &DataManager::AddIron},
    {"oil", "oil.png", &DataManager::AddOil},
    {"exp", "level.png", &DataManager::addExp},
};

struct Text {
    std::string words;
    float fontSize;
    Color color = kWhite;
    Vec2 anchor;
    Size box;
};

void addPlain(Node* parent, const Text& text, Vec2 position) {
    Label* label = SystemLabel::create(text.words, text.fontSize * hub().getAndroidscaleY(), text.box, Align::Left);
    label->setColor(text.color);
    label->setAnchor(text.anchor);
    parent->addAt(label, position);
}

// The black copy is added first and one unit off in x and y, so it lies beneath the coloured text.
void addShadowed(Node* parent, const Text& text, Vec2 position) {
    Text shadow = text;
    shadow.color = kBlack;
    addPlain(parent, shadow, position + Vec2(1, 1));
    addPlain(parent, text, position);
}

Sprite* addCornered(Node* parent, const std::string& picture, Vec2 position) {
    Sprite* sprite = parent->addAt(Sprite::create(picture), position);
    sprite->setAnchor({0, 0});
    return sprite;
}

// Boxes and shields have one picture each, whatever their id. Other types build the name from both
// parts: "tank" and "3" give "tank_3.png".
std::string iconOf(const std::string& type, const std::string& id) {
    if (type == "box") return "box_1.png";
    if (type == "shield") return "shield_1d_shield.png";
    return type + "_" + id + ".png";
}

std::string getT_limit(int days) {
    if (days == kPermanent) return "永久";
    if (days == kExpired) return "已过期";
    return fmt::format("{}天", days);
}

/// Two columns of three, from the middle of the box.
Vec2 getBoxPoint(Size box, int slot) {
    constexpr int kSlots = 6;
    // Even slots take the left column, and each pair moves a row down. Slot 3 gives (0, 0) and
    // slot 4 gives (-0.4, -0.2), as shares of the box. From slot 6 on, the result is a plain
    // Vec2().
    return slot < kSlots ? box.at(slot % 2 == 0 ? -0.4f : 0, 0.2f * (1 - slot / 2)) : Vec2();
}

/// Gives the icon, or nothing for an unknown resource.
std::string creditResource(const Json& entry) {
    for (const auto& resource : kResources) {
        if (resource.key != entry.name()) continue;
        (hub().*resource.credit)(entry.asInt());
        return resource.icon;
    }
    return {};
}

}  // namespace

void cellBackground(Node* row, const Json& item) {
    const std::string type = item["type"].asString(), id = item["id"].asString();
    const Size size = row->size();
    // Rows may be drawn into again, so the previous item's nodes go first.
    row->removeAllChildren();

    const Sprite* frame = addCornered(row, "knapsack_9.png", size.at(0.015f, 0.12f));
    Sprite* icon = addCornered(row, iconOf(type, id), frame->position());
    // The anchor at the lower right makes the count grow leftwards from the frame's right edge.
    addShadowed(icon, {"X" + item["num"].asString(), 20, kRed, {1, 0}}, {frame->width(), 0});
    if (item["new"].asInt() == 1) addCornered(row, "knapsack_16.png", size.at(0, 0.2f));

    addShadowed(row, {hub().getSpritePropertyStr(type, id, "name_cn"), 25}, size.at(0.15f, 0.6f));
    addPlain(row, {"剩余使用时间：" + getT_limit(item["t_limit"].asInt()), 24, kRed}, size.at(0.36f, 0.6f));
    const Size room{size.width * 0.5f, size.height * 0.6f};
    addShadowed(row, {.words = hub().getSpritePropertyStr(type, id, "info_cn"), .fontSize = 20, .box = room},
                size.at(0.15f, 0));
}

// Call it once for each opened box, as a second call would credit the resources again. For
// {common: {gem: 50}, box: {1: 2}}, slot 0 shows gem.png with 50 and adds 50 gems, and slot 1
// shows box_1.png with 2. Groups other than "common" are drawn without being credited here.
void unpackGiftBox(const Json& contents) {
    CMyMessageBox* box = CMyMessageBox::show(CMyMessageBox::kOk | CMyMessageBox::kLarge, "", "获得物品");
    const Size size = box->panel()->size();
    int slot = 0;
    for (const Json& group : contents) {
        for (const Json& entry : group) {
            const std::string icon =
                group.name() == "common" ? creditResource(entry) : iconOf(group.name(), entry.name());
            // An unknown resource is skipped before slot is raised, so it leaves no gap in the
            // grid.
            if (icon.empty()) continue;
            const Vec2 position = getBoxPoint(size, slot++);
            addCornered(box, icon, position);
            addShadowed(box, {" X " + entry.asString(), 25, kRed}, position + size.at(0.12f, 0));
        }
    }
}
