/*
 * Puts items into a player's backpack and tells him about them. storeItem() adds to the stack of
 * the same name or opens one, and deliverItem() builds on it with an inbox message and a notice
 * that carry the same text. Expiry belongs to the whole stack, not to a single item.
 */
#include "play/Inventory.h"
#include "play/Notices.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace server {
namespace {

/// The game reads it as a number.
std::string freePackageId(const Player& player) {
    // One above the highest package id in the inbox: ids 1 and 4 give 5, and no packages give 1.
    // Package ids must stay numeric, since stoi() throws on anything else.
    int id = 1;
    for (const Message& message : *player.inbox) {
        if (message.type == "package") id = std::max(id, std::stoi(message.id) + 1);
    }
    return std::to_string(id);
}

}  // namespace

std::string categoryOf(const Kind& kind) { return kind.isBuilding() ? "build" : kind.isOrnament() ? "decor" : "coll"; }

int daysLeft(const Item& item, Seconds now) {
    if (!item.expiry) return -1;
    // Adding kDay - 1 rounds up, so one second left is still 1 day, and only a time that has come
    // or passed gives 0.
    return static_cast<int>(std::max<Seconds>(0, (*item.expiry - now + kDay - 1) / kDay));
}

void storeItem(const Context& context, Player& player, const std::string& name, int count) {
    const Kind& kind = context.config.kind(name);
    const auto found = std::ranges::find(player.items, name, &Item::name);
    Item& item = found == player.items.end() ? player.items.emplace_back(Item{name, 0}) : *found;
    // An expired stack starts again from nothing, so its old items do not come back to life with
    // the new expiry.
    if (daysLeft(item, context.now) == 0) item = {name, 0};
    item.count += count;
    item.isNew = true;
    if (kind.table->contains("keep_days")) item.expiry = context.now + kind.number("keep_days") * kDay;
}

void deliverItem(const Context& context, Player& player, const std::string& name, int count,
                 const std::string& reason) {
    storeItem(context, player, name, count);
    const Kind& kind = context.config.kind(name);
    const std::string news = fmt::format("{}：{}x{}已放入背包", reason, kind.text("name_cn"), count);
    player.inbox.edit().push_back({.type = "package",
                                   .id = freePackageId(player),
                                   .text = news,
                                   .time = context.now,
                                   .packType = categoryOf(kind)});
    notify(player, "notice", news);
}

}  // namespace server
