/*
 * Moves a player's balances by resource name. pay() and credit() find the field through one table
 * of currencies, so a new currency needs just a row there; experience is no currency and goes its
 * own way.
 */
#include "play/Wallet.h"

#include <nlohmann/json.hpp>

#include "Economy.h"
#include "GemPrices.h"
#include "common/Refusal.h"
#include "play/Progress.h"
#include "play/Town.h"

namespace server {
namespace {

struct Currency {
    const char* name;
    int Player::*stock;
    const char* shortage;
};

constexpr Currency kCurrencies[] = {
    {"oil", &Player::oil, "石油不足"},
    {"iron", &Player::iron, "钢铁不足"},
    {"gem", &Player::gems, "宝石不足"},
    {"skill_points", &Player::skillBooks, "技能书不足"},
};

const Currency& currency(const std::string& name) {
    for (const Currency& each : kCurrencies) {
        if (name == each.name) return each;
    }
    throw Refusal("未知的资源 " + name);
}

// One gain raises at most one level; the surplus waits for the next.
void addExperience(const Config& config, Player& player, int amount) {
    // Read for the level before the gain: with 100 needed, 90 points plus 250 give one level and
    // leave 240.
    const int needed = config.forGame().at("user_level").at(std::to_string(player.level)).at("exp");
    player.exp += amount;
    if (player.exp < needed) return;
    player.exp -= needed;
    player.level = std::min(player.level + 1, rules::kMaxPlayerLevel);
}

}  // namespace

int capacity(const Config& config, const Player& player, const std::string& resource) {
    const char* store = resource == "oil" ? "oil_refinery" : "iron_plant";
    return rules::kBaseStorage + sumOver(config, player.town, store, "max_store");
}

void pay(Player& player, const std::string& resource, int amount) {
    const Currency& paidIn = currency(resource);
    // Checked before anything is taken, so a refusal leaves the balance and the recorded deeds as
    // they were.
    require(player.*paidIn.stock >= amount, paidIn.shortage);
    player.*paidIn.stock -= amount;
    if (resource == "gem") recordDeed(player, Deed::SpendGems, amount);
}

void payToFinish(Player& player, Seconds left) {
    const int price = getGamfromTime(static_cast<float>(left));
    // At a price of 5, a player with 4 gems pays 4 and one with 3 is refused. A price of 1 is
    // never waived.
    pay(player, "gem", price > 1 && player.gems == price - 1 ? player.gems : price);
}

void credit(const Config& config, Player& player, const std::string& resource, int amount) {
    if (resource == "exp") return addExperience(config, player, amount);
    int& stock = player.*currency(resource).stock;
    stock += amount;
    // The limit applies to the new total: 900 plus 300 at a capacity of 1000 leaves 1000.
    if (resource == "oil" || resource == "iron") stock = std::min(stock, capacity(config, player, resource));
}

// With now at 1000 and a span of 500, a shield ending at 1200 runs to 1700, and one that ended at
// 300 to 1500.
void addShield(Player& player, Seconds span, Seconds now) { player.shieldEnd = std::max(player.shieldEnd, now) + span; }

}  // namespace server
