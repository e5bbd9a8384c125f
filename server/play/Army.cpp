#include "play/Army.h"

#include <algorithm>
#include <limits>

#include "core/Refusal.h"
#include "play/Town.h"

namespace server {

int unitLevel(const Player& player, const std::string& name) {
    const auto found = player.research.find(name);
    return found == player.research.end() ? 1 : found->second;
}

void addUnits(Player& player, const Kind& unit, int count) {
    Counts& stock = unit.isSpell() ? player.spells : player.troops;
    const int total = stock[unit.name] += count;
    require(total >= 0, unit.text("name_cn") + "数量不足");
    if (total == 0) stock.erase(unit.name);
}

bool hasRoomFor(const Config& config, const Player& player, const Kind& unit, const Building& maker) {
    int used = 0;
    if (unit.isSpell()) {
        for (const auto& [name, count] : player.spells) used += count;
        return used < maker.level;
    }
    for (const auto& [name, count] : player.troops) used += count * config.kind(name).number("housing_space");
    return used + unit.number("housing_space") <= sumOver(config, player.town, "camp", "max_housing_space");
}

void grantHero(const Config& config, Player& player, const std::string& id, std::optional<Seconds> overTime) {
    const bool isNew = player.heroes.emplace(id, Hero{.overTime = overTime}).second;
    if (!isNew) player.skillBooks += config.kind(id).number("Quality");
    player.heroesChanged = true;
}

ArmyBounds largestArmy(const Config& config) {
    const Kind& camp = config.kind("camp");
    int camps = 0;
    for (int level = 1; level <= config.kind("base").maxLevel; ++level)
        camps = std::max(camps, config.allowed(camp, level));
    int smallestTroop = std::numeric_limits<int>::max();
    ArmyBounds most;
    for (const Kind& kind : config.kinds()) {
        if (kind.isTroop() && kind.number("housing_space") > 0)
            smallestTroop = std::min(smallestTroop, kind.number("housing_space"));
        if (kind.type == "hero") ++most.heroes;
    }
    most.troops = camps * camp.number(camp.maxLevel, "max_housing_space") / smallestTroop;
    // However many factories there are, the spells in stock stay below the level of the one that makes the next.
    most.spells = config.kind("special_house").maxLevel;
    return most;
}

}  // namespace server
