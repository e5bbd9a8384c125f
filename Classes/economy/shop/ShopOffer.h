#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Records.h"
#include "economy/shop/Price.h"

enum class ShopTab;

/// The items of a tab, in the configuration's order.
const std::vector<struct_shop>& shopItemsOf(ShopTab tab);

/// The terms on which the shop sells an item to the player right now.
struct ShopOffer {
    /// For what is put on the map, and paid for there.
    struct Placing {
        std::string time;
        int owned = 0, limit = 0;
    };

    static ShopOffer of(ShopTab tab, const struct_shop& item);

    Price price;
    bool available = true;
    /// The level of the main base that unlocks it, while that is out of reach.
    std::optional<int> lockedUntil;
    std::optional<Placing> placing;
    /// Of a treasure: the oil, iron or skill points in it.
    std::optional<int> amount;
    /// Of what is handed over at once: "oil", "iron", "skill_points" or "protect".
    std::string goods;
};
