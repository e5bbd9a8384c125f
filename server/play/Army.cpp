/*
 * Keeps the player's stock of troops and spells as counts by name, grants heroes, and works out
 * how large an army can get. Room and stock are separate: addUnits() does not ask hasRoomFor(), so
 * code that makes units has to ask first.
 */
#include "play/Army.h"

#include <algorithm>
#include <limits>

#include "common/Refusal.h"
#include "play/Town.h"

namespace server {

int unitLevel(const Player& player, const std::string& name) {
    const auto found = player.research.find(name);
    // A kind without an entry has not been researched and counts as level 1.
    return found == player.research.end() ? 1 : found->second;
}

void addUnits(Player& player, const Kind& unit, int count) {
    Counts& stock = unit.isSpell() ? player.spells : player.troops;
    const int total = stock[unit.name] += count;
    require(total >= 0, unit.text("name_cn") + "数量不足");
    // A kind that runs out loses its entry, so the stock names only what the player has.
    if (total == 0) stock.erase(unit.name);
}

bool hasRoomFor(const Config& config, const Player& player, const Kind& unit, const Building& maker) {
    int used = 0;
    if (unit.isSpell()) {
        for (const auto& [name, count] : player.spells) used += count;
        // Each spell takes one place whatever its kind: a factory of level 3 takes another while 2
        // are held, not 3.
        return used < maker.level;
    }
    for (const auto& [name, count] : player.troops) used += count * config.kind(name).number("housing_space");
    return used + unit.number("housing_space") <= sumOver(config, player.town, "camp", "max_housing_space");
}

void grantHero(const Config& config, Player& player, const std::string& id, std::optional<Seconds> overTime) {
    // emplace() leaves a hero already owned as he is, so a second grant changes neither his level
    // nor his overTime.
    const bool isNew = player.heroes.emplace(id, Hero{.overTime = overTime}).second;
    if (!isNew) player.skillBooks += config.kind(id).number("Quality");
    player.heroesChanged = true;
}

LargestArmy largestArmy(const Config& config) {
    const Kind &camp = config.kind("camp"), &factory = config.kind("special_house");
    // The maxima are sought over all levels, and smallest starts at the top so that any troop
    // lowers it. As an example, 4 camps of 50 and a smallest troop of 1 give 200 troops.
    int camps = 0, housing = 0, smallest = std::numeric_limits<int>::max();
    for (int level = 1; level <= config.kind("base").maxLevel; ++level)
        camps = std::max(camps, config.allowed(camp, level));
    for (int level = 1; level <= camp.maxLevel; ++level)
        housing = std::max(housing, camp.number(level, "max_housing_space"));
    for (const Kind& kind : config.kinds()) {
        if (kind.isTroop()) smallest = std::min(smallest, kind.number("housing_space"));
    }
    // hasRoomFor() lets a factory hold as many spells as its level.
    return {.troops = camps * housing / std::max(smallest, 1), .spells = factory.maxLevel};
}

}  // namespace server
