// The inventory.
#include "Economy.h"
#include "play/Construction.h"
#include "play/Inventory.h"
#include "play/Request.h"
#include "play/Wallet.h"

namespace server {
namespace {

// The three lists are created up front, so the game finds each key even when the player owns
// nothing of that category.
Json goods(Request& request) {
    Json lists{{"build", Json::array()}, {"decor", Json::array()}, {"coll", Json::array()}};
    for (const Item& item : request.player.items) {
        const Kind& kind = request.config.kind(item.name);
        lists[categoryOf(kind)].push_back({{"type", kind.type},
                                           {"id", kind.name},
                                           {"num", item.count},
                                           {"new", item.isNew ? 1 : 0},
                                           {"t_limit", daysLeft(item, request.now)}});
    }
    return lists;
}

// Clears the mark for one category at a time. A category that matches no item changes nothing and
// still succeeds.
Json look(Request& request) {
    const std::string& category = request.parameters.text("category");
    for (Item& item : request.player.items) {
        if (categoryOf(request.config.kind(item.name)) == category) item.isNew = false;
    }
    return {};
}

/// The stack that "type" and "gid" name.
auto addressedStack(Request& request) {
    // Names identify a stack, and the type is a second check on the request. The comparison with
    // end() has to come first, as the type test dereferences the iterator. The result is valid
    // only until the list of items changes.
    const auto stack = std::ranges::find(request.player.items, request.parameters.text("gid"), &Item::name);
    require(
        stack != request.player.items.end() && request.config.kind(stack->name).type == request.parameters.text("type"),
        "背包里没有这件物品");
    return stack;
}

// Throws away the whole stack, whatever its count.
Json dispose(Request& request) {
    request.player.items.erase(addressedStack(request));
    return {};
}

// "gifts" maps a group to names and amounts. The group "common" holds resources, which are
// credited; names in other groups are items for the inventory. The reply repeats the table so that
// the game can show what came out.
Json openBox(Request& request, const Kind& box) {
    for (const auto& [group, entries] : box.value("gifts").items()) {
        for (const auto& [name, amount] : entries.items()) {
            if (group == "common") {
                credit(request.config, request.player, name, amount);
            } else {
                storeItem(request, request.player, name, amount);
            }
        }
    }
    return {{"detail", box.value("gifts")}};
}

Json use(Request& request) {
    const auto stack = addressedStack(request);
    // Only 0 means expired; any other result of daysLeft() lets the item be used.
    require(daysLeft(*stack, request.now) != 0, "这件物品已经过期");
    // Fetched while the stack still exists, because the next line may erase it and its name with
    // it.
    const Kind& kind = request.config.kind(stack->name);
    // One piece is used up before its effect: a count of 3 becomes 2, a count of 1 removes the
    // stack. From here on stack must not be touched, as it may be erased and opening a box can add
    // items.
    if (--stack->count <= 0) request.player.items.erase(stack);

    if (kind.type == "box") return openBox(request, kind);
    if (kind.type == "shield") {
        addShield(request.player, rules::shieldSeconds(kind.name), request.now);
    } else {
        // Types other than box and shield go onto the map. Only this branch reads "x" and "y", so
        // the other two work without them.
        placeObject(request, request.player, kind, request.parameters.number("x"), request.parameters.number("y"));
    }
    return {};
}

/// Removes a message from the inbox; an item that it announces is in the inventory already.
Json skip(Request& request) {
    const std::string &type = request.parameters.text("type"), &id = request.parameters.text("rid");
    // Removes every message with this type and id, without paying out anything they carry.
    const auto removed = std::erase_if(request.player.inbox.edit(),
                                       [&](const Message& each) { return each.type == type && each.id == id; });
    require(removed > 0, "这条消息已经不存在了");
    return {};
}

}  // namespace

Methods packageMethods() {
    return {
        {"package.goods", {goods, kRefusesWithText}},
        {"package.look", {look}},
        {"package.dispose", {dispose, kRefusesWithText}},
        {"package.use", {use}},
        {"package.skip", {skip}},
    };
}

}  // namespace server
