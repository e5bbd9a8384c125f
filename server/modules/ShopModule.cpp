// What gems buy outright, and the ground theme.
#include "Economy.h"
#include "GemPrices.h"
#include "play/Request.h"
#include "play/Wallet.h"

namespace server {
namespace {

// A float holds every whole number up to 16,777,216, so amounts within this bound reach the price
// function exactly.
constexpr int kLargestAmount = 10'000'000;

// The gems go first: if the player cannot pay, the credit is never reached.
void buyResource(Request& request, const std::string& resource, int amount) {
    pay(request.player, "gem", getGamfromRes(static_cast<float>(amount)));
    credit(request.config, request.player, resource, amount);
}

void buyTreasure(Request& request, const Kind& item) {
    Player& player = request.player;
    const std::string resource = item.text("resource_category");
    // Skill points have a fixed price and number. Other treasures are priced by the amount they
    // bring, which depends on the player's storage.
    if (resource == "skill_points") {
        pay(player, "gem", item.number("cost_num"));
        return credit(request.config, player, resource, item.number("get_num"));
    }
    const int stock = resource == "oil" ? player.oil : player.iron;
    const int room = capacity(request.config, player, resource);
    // Refuses a full store, so the amount below is worked out only when stock is less than room.
    require(stock < room, "仓库已满");
    buyResource(request, resource, rules::treasureAmount(item.value("percent"), stock, room));
}

Json buy(Request& request) {
    const Kind& item = request.config.kind(request.parameters.text("id"));
    const std::string& category = request.parameters.text("category");
    // The category sent must be the item's real type, and only these two are sold here. This keeps
    // other kinds, which have no place in the shop, from being bought by id.
    require(item.type == category && (category == "treasure" || category == "shield"), "商店里没有这件商品");
    if (category == "treasure") {
        buyTreasure(request, item);
    } else {
        pay(request.player, "gem", item.number("cost_num"));
        addShield(request.player, rules::shieldSeconds(item.name), request.now);
    }
    return {};
}

// The player names the amount here, while a treasure's follows from a percentage and the storage.
Json buyShortfall(Request& request) {
    const std::string& resource = request.parameters.text("category");
    require(resource == "oil" || resource == "iron", "只能购买石油和钢铁");
    buyResource(request, resource, request.parameters.number("num", 1, kLargestAmount));
    return {};
}

Json changeTheme(Request& request) {
    const std::string& scene = request.parameters.text("scene");
    // back() must not be called on an empty string; 0 stands in and fails the range test below.
    const char digit = scene.empty() ? 0 : scene.back();
    // Comparing the whole string rejects longer names with a fitting last digit: "scene4" gives
    // theme 4, but "scene14" is compared with "scene4" and refused.
    require(digit >= '1' && digit <= '6' && scene == std::string("scene") + digit, "没有这种地图风格");
    request.player.theme = digit - '0';
    return {};
}

}  // namespace

Methods shopMethods() {
    return {
        {"shop.buy", {buy}},
        {"transform.resource", {buyShortfall}},
        {"scene.update", {changeTheme}},
    };
}

}  // namespace server
