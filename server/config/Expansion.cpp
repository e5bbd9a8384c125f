/*
 * Rewrites the compact tables in place, in passes that build on each other. Each section first
 * resolves its shared defaults, then spreads its per-level lists into entries keyed "1", "2" and
 * so on. Only then can the later passes run, as they look up those numbered levels and "max_level"
 * to add products, allowances, building sites and decoys. Shop names and the player's level curve
 * are replaced by full entries at the end.
 */
#include "config/Expansion.h"

#include <nlohmann/json.hpp>

#include "Economy.h"

namespace server {
namespace {

constexpr int kDecoyLevelOffset = 30;
constexpr const char* kBuildingTypes[] = {"base", "worker", "resources", "military", "defense", "wall"};

Json overlaid(Json defaults, const Json& entry) {
    // A merge patch joins nested objects but replaces lists whole, and a null in the entry removes
    // the default.
    defaults.merge_patch(entry);
    return defaults;
}

/// "*" holds what all entries of a section share; "like" names an entry to start from.
void inherit(Json& section) {
    const Json shared = section.value("*", Json::object());
    section.erase("*");
    for (Json& entry : section) {
        if (!entry.is_object()) continue;
        // An entry with "like" gets the shared values only through the entry it names, which is
        // copied as it stands at that moment: completed already if the loop has passed it,
        // otherwise as written.
        entry = overlaid(entry.contains("like") ? section.at(entry["like"].get<std::string>()) : shared, entry);
        entry.erase("like");
    }
}

void deriveValues(Json& table) {
    if (table.contains("exp")) {
        const int exp = table["exp"];
        table.erase("exp");
        table["gifts"]["common"]["exp"] = exp;
    }
    // Seconds for one unit: 1000 per hour gives 3.6, which an integer division would cut to 3.
    if (table.contains("resource_per_hour"))
        table["time_per_resource"] = 3600 / table["resource_per_hour"].get<double>();
}

/// Under "levels" a list has one value for each level and anything else holds for all.
void spreadLevels(const std::string& name, Json& entry) {
    const Json columns = entry["levels"];
    entry.erase("levels");
    std::size_t count = 0;
    // The longest list sets the number of levels, and a shorter one throws below. With hitpoints
    // [10, 20] and space 2, levels "1" and "2" hold 10 and 20, and both hold space 2.
    for (const Json& column : columns) count = std::max(count, column.is_array() ? column.size() : 0);
    entry["max_level"] = count;
    for (std::size_t row = 0; row < count; ++row) {
        Json level = Json::object();
        for (const auto& [key, column] : columns.items()) {
            if (column.is_array() && column.size() != count) throw std::runtime_error(name + " lacks levels of " + key);
            level[key] = column.is_array() ? column[row] : column;
        }
        // Derived for each level, since the source value may differ by level.
        deriveValues(level);
        entry[std::to_string(row + 1)] = level;
    }
}

Json& levelOf(Json& entry, int level) { return entry.at(std::to_string(level)); }

/// Each level of a barracks or factory adds the next kind of the section that it "unlocks".
void listProducts(const Json& tables, Json& building) {
    Json products = Json::array();
    auto product = tables.at(building["unlocks"].get<std::string>()).begin();
    const auto end = tables.at(building["unlocks"].get<std::string>()).end();
    // The list grows by one kind a level, in the section's order, so level 2 gets the first two.
    // With three kinds and five levels, levels 4 and 5 get no "can_produce".
    for (int level = 1; level <= building["max_level"] && product != end; ++level, ++product) {
        products.push_back(product.key());
        levelOf(building, level)["can_produce"] = products;
    }
}

void listAllowance(Json& base, const std::string& type, const std::string& name, const Json& allowed) {
    if (allowed.size() != base["max_level"]) throw std::runtime_error(name + " needs \"allowed\" for each base level");
    // For [1, 1, 3], "can_place" repeats these totals, while "add_building" says 1 at level 1,
    // nothing at level 2 and 2 at level 3.
    int before = 0, level = 0;
    for (const int count : allowed) {
        Json& table = levelOf(base, ++level);
        table["can_place"][type][name] = count;
        // The upgrade window has no picture of the altar.
        if (count > before && name != "hero_altar") table["add_building"][name] = count - before;
        before = count;
    }
}

void completeBuildings(Json& tables) {
    for (const char* type : kBuildingTypes) {
        for (auto& [name, building] : tables.at(type).items()) {
            if (building.contains("unlocks")) listProducts(tables, building);
            if (building.contains("allowed")) listAllowance(tables["base"].at("base"), type, name, building["allowed"]);
            // A building site is level 0: it can be hit but does nothing yet.
            const Json site{{"hitpoints", levelOf(building, 1).at("hitpoints")}};
            building["0"] = site;
        }
    }
}

/// The decoy is a tank whose level is that of its spell plus 30.
void addDecoyLevels(Json& tables) {
    Json& spell = tables.at("special").at("skill_3");
    Json& tank = tables.at("soldiers").at("tank");
    // Spell level 2 becomes tank level "32": the tank's first level with that spell level's
    // hitpoints. The tank's "max_level" is left alone, and its own levels must end by 30 or they
    // would be overwritten.
    for (int level = 1; level <= spell["max_level"]; ++level) {
        const Json decoy = overlaid(levelOf(tank, 1), {{"hitpoints", levelOf(spell, level).at("hitpoints")}});
        tank[std::to_string(kDecoyLevelOffset + level)] = decoy;
    }
}

Json shopItem(const Json& tables, const std::string& name, const std::string& picture) {
    for (const auto& [type, section] : tables.items()) {
        if (!section.contains(name) || !section[name].contains("name_cn")) continue;
        return {
            {"showname", section[name]["name_cn"]}, {"type", type}, {"name", name}, {"pic", picture}, {"status", 0}};
    }
    throw std::runtime_error("the shop sells the unknown " + name);
}

void describeShop(Json& tables) {
    for (auto& [tab, items] : tables.at("shop").items()) {
        for (std::size_t row = 0; row < items.size(); ++row) {
            const std::string name = items[row];
            // A decoration's picture follows its row, so reordering that list changes which
            // picture each one shows.
            const std::string stem = tab == "decorations" ? "decorate_" + std::to_string(row) : "shop_" + name;
            items[row] = shopItem(tables, name, stem + ".png");
        }
    }
}

Json playerLevels(const Json& curve) {
    const int first = curve.at("first_exp"), step = curve.at("more_exp_per_level");
    Json levels;
    for (int level = 1; level <= rules::kMaxPlayerLevel; ++level) {
        // With a first value of 100 and a step of 50, level 3 gets 200.
        levels[std::to_string(level)]["exp"] = first + step * (level - 1);
    }
    return levels;
}

}  // namespace

void expandTables(Json& tables) {
    for (Json& section : tables) {
        inherit(section);
        for (auto& [name, entry] : section.items()) {
            if (entry.contains("levels")) spreadLevels(name, entry);
            deriveValues(entry);
        }
    }
    completeBuildings(tables);
    addDecoyLevels(tables);
    describeShop(tables);
    tables["user_level"] = playerLevels(tables.at("user_level"));
}

}  // namespace server
