/*
 * Checks the loaded tables and throws at the first fault. A table of rules bounds single values of
 * each kind; what a range cannot express, such as a footprint, a box's contents or the size of a
 * table, has a function of its own. checkRules runs the rules on the kinds first and then the
 * tables that refer to them, ending with a trial run of a new player's town and goals.
 */
#include "play/ConfigRules.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "config/Config.h"
#include "play/NewPlayer.h"
#include "play/Progress.h"
#include "play/Town.h"
#include "play/TownPlans.h"

namespace server {
namespace {

// Stands for no practical limit, yet fits an int, also when negated.
constexpr int kAny = 1'000'000'000;
// The messages in checkServerTables spell these numbers out, so a change here needs one there.
constexpr std::size_t kMissions = 51, kAchievements = 20, kTiers = 3, kFewestTasks = 3;

// kWhole checks one value for the whole kind. kEachLevel holds the value of each level to the same
// bounds, and kRising also forbids a level to fall below the one before it.
enum Scope { kWhole, kEachLevel, kRising };

struct Rule {
    /// Types and names; "buildings" and "troops" stand for several.
    std::vector<std::string> subjects;
    const char* key;
    Scope scope;
    // Both bounds are inclusive. Under kRising, `lowest` binds level 1 directly and the later
    // levels through the one before.
    int lowest, highest;
};

// A kind must satisfy every rule that concerns it, so a narrower rule can stand beside a broad one
// for the same key. The damage of medicalballoon is negative and therefore not kRising: going from
// -10 to -20 would count as a fall.
const Rule kRules[] = {
    {{"buildings", "decor", "item", "troops", "special"}, "sign", kWhole, 0, 75},
    {{"buildings", "block", "decor", "item"}, "space", kWhole, 1, 5},
    {{"buildings", "block", "decor", "item", "soldiers", "hero"}, "hp_height", kWhole, 1, kAny},
    {{"buildings", "block", "decor", "item", "troops", "special"}, "cancel", kWhole, 0, 1},
    {{"buildings"}, "collision", kWhole, 1, 5},
    {{"buildings"}, "hitpoints", kRising, 100, kAny},
    {{"buildings", "decor", "item"}, "build_time", kRising, 0, kAny},
    {{"buildings", "decor", "item"}, "base_level", kRising, 1, kAny},
    {{"base", "resources", "military", "defense", "wall", "decor", "item"}, "build_cost", kRising, 0, kAny},
    {{"builder"}, "max_num", kWhole, 1, 5},
    {{"oil_field", "iron_ore"}, "resource_max", kRising, 1, kAny},
    {{"oil_field", "iron_ore"}, "resource_per_hour", kRising, 1, kAny},
    {{"oil_refinery", "iron_plant"}, "max_store", kRising, 1, kAny},
    {{"camp", "ally_fort"}, "max_housing_space", kRising, 1, kAny},
    {{"barracks"}, "max_stored_produce", kRising, 20, kAny},
    {{"hero_altar"}, "hero_level_cap", kRising, 1, kAny},
    {{"defense", "ally_fort", "hero_altar", "troops", "hero", "skill_1"}, "attack_range", kWhole, 1, kAny},
    {{"cannon"}, "attack_range", kWhole, 300, kAny},
    {{"defense", "special", "hero"}, "damage", kRising, 1, kAny},
    {{"defense", "soldiers", "hero"}, "attack_speed", kEachLevel, 400, kAny},
    {{"defense", "troops"}, "damage_mode_index", kWhole, 0, 1},
    {{"defense", "troops"}, "attack_mode_index", kWhole, 0, 2},
    {{"soldiers", "hero"}, "hitpoints", kRising, 1, kAny},
    {{"soldiers", "hero"}, "move_speed", kEachLevel, 1, kAny},
    {{"soldiers", "hero"}, "prefer_damage", kWhole, 1, kAny},
    {{"troops"}, "prefer_target_index", kWhole, 0, 3},
    {{"troops"}, "housing_space", kWhole, 1, kAny},
    {{"medicalballoon"}, "damage", kEachLevel, -kAny, -1},
    {{"troops", "special"}, "max_level", kWhole, 1, 5},
    {{"troops", "special"}, "produce_time", kWhole, 1, kAny},
    {{"troops", "special"}, "produce_cost", kRising, 1, kAny},
    {{"troops", "special"}, "upgrade_cost", kRising, 1, kAny},
    {{"troops", "special"}, "upgrade_time", kRising, 1, kAny},
    {{"troops", "special"}, "laboratory_level", kRising, 1, kAny},
    {{"special"}, "damage_mode_index", kWhole, 0, 2},
    {{"special"}, "attack_mode_index", kWhole, 0, 1},
    {{"skill_2", "skill_4"}, "attack_range", kRising, 1, kAny},
    {{"skill_2", "skill_4"}, "work_time", kRising, 1, kAny},
    {{"skill_4"}, "attack_speed", kEachLevel, 1, kAny},
    {{"hero"}, "Model_ID", kWhole, 0, 2},
    {{"hero"}, "Quality", kWhole, 1, 3},
    {{"block"}, "clean_cost", kWhole, 1, kAny},
    {{"block"}, "clean_time", kWhole, 1, kAny},
    {{"item"}, "effect", kWhole, 1, 100},
    {{"shield"}, "cost_num", kWhole, 1, kAny},
};

void expect(bool holds, const std::string& fault) {
    if (!holds) throw std::runtime_error(fault);
}

// One matching subject is enough. A subject may be a type or a name, so a kind whose name equals
// another kind's type would be caught as well.
bool concerns(const Rule& rule, const Kind& kind) {
    return std::ranges::any_of(rule.subjects, [&kind](const std::string& subject) {
        return subject == kind.type || subject == kind.name || (subject == "buildings" && kind.isBuilding()) ||
               (subject == "troops" && kind.isTroop());
    });
}

void apply(const Rule& rule, const Kind& kind) {
    const auto check = [&](const Json& value, int lowest) {
        // The type is tested first because Json also orders values of different types, so a string
        // could pass the comparison with a number.
        expect(value.is_number() && value >= lowest && value <= rule.highest,
               fmt::format("\"{}\" of {} cannot be {}", rule.key, kind.name, value.dump()));
    };
    if (rule.scope == kWhole) return check(kind.value(rule.key), rule.lowest);
    for (int level = 1; level <= kind.maxLevel; ++level) {
        // Costs of 100, 150, 150 pass, while 100, 90 fail at level 2. The level before has already
        // passed the check, so it is known to be a number when it serves as the bound.
        const bool followsLast = rule.scope == kRising && level > 1;
        check(kind.value(level, rule.key), followsLast ? kind.number(level - 1, rule.key) : rule.lowest);
    }
}

// Runs after the rules for the same kind, which have already held collision and space to between 1
// and 5. Gems are accepted only for a building with a single level.
void checkBuilding(const Kind& kind) {
    expect(kind.number("collision") <= kind.space, kind.name + " collides beyond its footprint");
    const std::string resource = kind.text("build_resource");
    expect(resource == "oil" || resource == "iron" || (resource == "gem" && kind.maxLevel == 1),
           kind.name + " cannot be paid in " + resource);
}

/// The game shows six rewards, and can credit only some resources.
void checkBox(const Config& config, const Kind& box) {
    std::size_t rewards = 0;
    // Under "common" the entries are resources; any other group is named after the type that its
    // entries must have. The limit applies to all groups together, so four resources and three
    // troops are refused.
    for (const auto& [group, entries] : box.value("gifts").items()) {
        rewards += entries.size();
        for (const auto& [name, amount] : entries.items()) {
            const bool isResource = name == "gem" || name == "iron" || name == "oil" || name == "exp";
            expect(group == "common" ? isResource : config.kind(name).type == group, box.name + " cannot hold " + name);
        }
    }
    expect(rewards <= 6, box.name + " holds more than six rewards");
}

void checkSignIn(const Config& config) {
    expect(config.table("sign_week").size() == 7, "the sign-in needs gifts for seven weekdays");
    expect(config.table("sign_cards").size() >= 3, "the sign-in needs three cards or more");
    for (const Json& milestone : config.table("sign_milestones")) {
        for (const auto& [name, count] : milestone.at("items").items()) {
            expect(config.find(name), "the sign-in gives the unknown " + name);
        }
    }
}

void checkServerTables(const Config& config) {
    // The list is matched to the levels of the base, so adding a base level calls for another
    // price.
    expect(config.forGame().at("attack").at("use_iron_find").size() == std::size_t(config.kind("base").maxLevel),
           "\"use_iron_find\" needs a price for each base level");
    // Missions and achievements must match their number exactly, while the daily tasks only have a
    // minimum.
    expect(config.table("missions").size() == kMissions, "the campaign needs 51 levels");
    expect(config.table("achievements").size() == kAchievements, "there must be 20 achievements");
    expect(config.table("tasks").size() >= kFewestTasks, "there must be three daily tasks or more");
    for (const Json& achievement : config.table("achievements")) {
        expect(achievement.at("points").size() == kTiers, "an achievement needs three tiers");
    }
    // The walls are not kept; the call is made so that each plan is read once while the tables
    // load.
    for (const Json& plan : config.table("wall_plans")) readWalls(plan, 1);

    // The opening town is built by the same newPlayer that the game rules use, so a change to the
    // tables that affects it is tried out here.
    const Player beginner = newPlayer(config, "", 0);
    checkTown(config, beginner.town);
    // The measured figures are dropped. Each goal goes through measure once, so one that it cannot
    // handle shows up at loading and not in play.
    for (const char* goals : {"achievements", "tasks", "main_tasks"}) {
        for (const Json& entry : config.table(goals)) measure(beginner, entry.at("goal"));
    }
}

}  // namespace

void checkRules(const Config& config) {
    for (const Kind& kind : config.kinds()) {
        // Rules come before checkBuilding and checkBox, which read some of the same values without
        // testing their type.
        for (const Rule& rule : kRules) {
            if (concerns(rule, kind)) apply(rule, kind);
        }
        if (kind.isBuilding()) checkBuilding(kind);
        if (kind.type == "box") checkBox(config, kind);
    }
    checkSignIn(config);
    checkServerTables(config);
}

}  // namespace server
