#include "play/Residents.h"

#include <nlohmann/json.hpp>

#include "play/Schedule.h"
#include "play/Town.h"
#include "play/TownGenerator.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr int kFirstWithClanTroops = 4, kFirstWithHero = 6;

void stock(const Config& config, Player& resident, Chance& chance, Seconds now) {
    resident.oil = capacity(config, resident, "oil") / 100 * chance.between(40, 95);
    resident.iron = capacity(config, resident, "iron") / 100 * chance.between(40, 95);
    for (Building& object : resident.town) object.gainTime = now - chance.between(10, 90) * kMinute;

    const int base = baseLevel(resident.town);
    if (base >= kFirstWithClanTroops && chance.percent(50))
        resident.clanTroops["rifleman"][std::to_string(base / 2)] = base;
    if (base >= kFirstWithHero && chance.percent(50)) {
        resident.heroes[std::to_string(chance.between(100, 102))] = {.level = base - 4, .defends = true};
    }
}

}  // namespace

Player makeResident(const std::string& id, int baseLevel, int seed) {
    Chance chance(seed);
    return {.id = id,
            .residentSeed = seed,
            .level = baseLevel * (baseLevel + 1) * 2 / 3 + chance.between(1, 3),
            .cups = baseLevel * baseLevel * 30 + chance.between(0, 60 * baseLevel),
            .town = {{"base", kFirstBuildable, kFirstBuildable, baseLevel}},
            .theme = chance.between(1, 3)};
}

void settleResidents(Context& context) {
    const Json& names = context.config.table("resident_names");
    const int baseLevels = context.config.kind("base").maxLevel;
    for (int i = 0; i < std::ssize(names); ++i) {
        const std::string id = context.world.nextPlayerId();
        context.world.players.put(id, makeResident(id, 1 + i % baseLevels, i)).nickname = names[i];
    }
}

Player furnished(const Context& context, const Player& player) {
    Player whole = player;
    if (player.residentSeed) {
        const int seed = *player.residentSeed;
        whole.town = generateTown(context.config, {baseLevel(player.town), Chance(seed).between(55, 100), "", seed});
        // The stock changes by the hour, as if they played.
        Chance chance(seed + context.now / kHour * 1000);
        stock(context.config, whole, chance, context.now);
    }
    settle(context.config, whole, context.now);
    return whole;
}

}  // namespace server
