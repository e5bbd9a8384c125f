/*
 * Works out the terms of a shop item from its configuration record and the player's current state.
 * ShopOffer::of picks one of three builders by tab: shields, treasures, or things that are placed
 * on the map. Nothing is cached, so an offer holds only for the moment it is made, and callers ask
 * again before acting on it. Affordability plays no part in `available`; that covers storage room,
 * building limits and the level of the main base.
 */
#include "economy/shop/ShopOffer.h"

#include "Economy.h"
#include "GemPrices.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

// Maps a building's configuration name to the hub list that holds the placed ones. Pointers to
// members let the lookup read the live list at the time of the call.
constexpr struct {
    std::string_view name;
    SpriteList DataManager::*placed;
} kCountedBuildings[] = {
    {"iron_ore", &DataManager::ironOreVector},
    {"iron_plant", &DataManager::ironPlantVector},
    {"oil_field", &DataManager::oilFieldVector},
    {"oil_refinery", &DataManager::oilRefineryVector},
    {"builder", &DataManager::builderVector},
    {"barracks", &DataManager::barracksVector},
    {"camp", &DataManager::campVector},
    {"laboratory", &DataManager::laboratoryVector},
    {"special_house", &DataManager::specialHouseVector},
    {"hero_altar", &DataManager::heroAltarVector},
    {"machine_gun", &DataManager::machineGunVector},
    {"twomode_gun", &DataManager::twomodeGunVector},
    {"wall", &DataManager::wallVector},
    {"cannon", &DataManager::cannonVector},
    {"antiaircraft_gun", &DataManager::antiaircraftGunVector},
    {"fire_tower", &DataManager::fireTowerVector},
    {"x_tower", &DataManager::xTowerVector},
};

int ownedBuildings(std::string_view name) {
    for (const auto& kind : kCountedBuildings) {
        if (kind.name == name) return std::ssize(hub().*kind.placed);
    }
    // A name without a row in the table counts as 0 owned, so a new kind needs a row before its
    // limit can take effect.
    return 0;
}

ShopOffer treasureOffer(const Json& treasure) {
    ShopOffer offer;
    offer.goods = treasure["resource_category"].asString();
    // Skill points have a fixed amount and price in the configuration and no storage limit, so the
    // offer stays available.
    if (offer.goods == "skill_points") {
        offer.amount = treasure["get_num"].asInt();
        offer.price.amount = treasure["cost_num"].asInt();
        return offer;
    }

    // Goods other than iron and oil get the amount 0, which also makes the offer unavailable; the
    // oil figures read for them below then have no effect.
    const bool iron = offer.goods == "iron", known = iron || offer.goods == "oil";
    const int stock = iron ? hub().getIron() : hub().getOil();
    const int capacity = iron ? hub().getMax_iron() : hub().getMax_oil();
    const int amount = known ? std::max(0, rules::treasureAmount(treasure["percent"].asFloat(), stock, capacity)) : 0;
    offer.amount = amount;
    offer.price.amount = getGamfromRes(amount);
    // The whole treasure must fit. With 900 in stock and room for 1000, an amount of 100 is sold,
    // but 200 is not, since 1100 exceeds the capacity.
    offer.available = amount > 0 && stock + amount <= capacity;
    return offer;
}

ShopOffer shieldOffer(const std::string& name) {
    ShopOffer offer;
    offer.goods = "protect";
    offer.price.amount = hub().getDataFromUserData("shield", name, "cost_num").asInt();
    return offer;
}

// The limit has three sources: decorations and workers carry a fixed max_num, while the other
// buildings look up what the current level of the main base allows.
ShopOffer::Placing placingOf(ShopTab tab, const struct_shop& item, const Json& kind) {
    if (tab == ShopTab::Decorations) return {"None", hub().getDecorItemNum(item.name), kind["max_num"].asInt()};
    if (item.type == "worker") return {"none", ownedBuildings(item.name), kind["max_num"].asInt()};

    const Json& allowed = hub().getDataFromUserData("base", "base", hub().getBaseLv(), "can_place");
    return {item.type == "wall" ? "None" : getTimeString(kind["1"]["build_time"].asFloat()), ownedBuildings(item.name),
            allowed[item.type][item.name].asInt()};
}

ShopOffer buildingOffer(ShopTab tab, const struct_shop& item, const Json& kind) {
    // For a worker the cost is a list indexed by getMax_worker(), so a value of 2 reads entry 2;
    // for other buildings it is a single number.
    const Json& cost = kind["1"]["build_cost"];
    const int baseLevel = kind["1"]["base_level"].asInt();

    ShopOffer offer;
    // Each further worker costs more.
    offer.price = {(item.type == "worker" ? cost[hub().getMax_worker()] : cost).asInt(),
                   hub().getCostType(item.type, item.name)};
    offer.placing = placingOf(tab, item, kind);
    // Just these two tabs lock items by base level. Elsewhere a low base level shows up only
    // through the placement limit.
    if ((tab == ShopTab::Army || tab == ShopTab::Defenses) && hub().getBaseLv() < baseLevel) {
        offer.lockedUntil = baseLevel;
    }
    // Needs lockedUntil and placing to be filled in already. Owning 3 of 3 makes the item
    // unavailable, 2 of 3 does not.
    offer.available = !offer.lockedUntil && offer.placing->owned < offer.placing->limit;
    return offer;
}

}  // namespace

const std::vector<struct_shop>& shopItemsOf(ShopTab tab) {
    // Static, because the function returns a reference that has to outlive the call. Tabs without
    // items, such as the chooser, thereby get an empty row.
    static const std::vector<struct_shop> none;
    switch (tab) {
        case ShopTab::Treasure: return hub().shopTreasureVector;
        case ShopTab::Resources: return hub().shopResourcesVector;
        case ShopTab::Decorations: return hub().shopDecorationsVector;
        case ShopTab::Army: return hub().shopArmyVector;
        case ShopTab::Defenses: return hub().shopDefensesVector;
        case ShopTab::Shield: return hub().shopShieldVector;
        default: return none;
    }
}

ShopOffer ShopOffer::of(ShopTab tab, const struct_shop& item) {
    // Handled first because a shield's record lies under the fixed section "shield", not under the
    // item's own type.
    if (tab == ShopTab::Shield) return shieldOffer(item.name);

    const Json& kind = hub().getDataFromUserData(item.type, item.name);
    return tab == ShopTab::Treasure ? treasureOffer(kind) : buildingOffer(tab, item, kind);
}
