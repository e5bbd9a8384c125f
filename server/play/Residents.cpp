/*
 * Creates the computer's players and completes their towns on demand. settleResidents() stores a
 * bare record for each name, with a seed and only the base, and then founds the clans from those
 * records. furnished() works on a copy: it generates the town from the stored seed, stocks it and
 * settles it, and saves nothing. Every random draw comes from a seeded Chance, so the order of the
 * draws is part of the result.
 */
#include "play/Residents.h"

#include <nlohmann/json.hpp>

#include "play/Clans.h"
#include "play/Schedule.h"
#include "play/Town.h"
#include "play/TownGenerator.h"
#include "play/Wallet.h"

namespace server {
namespace {

// Base levels from which a resident may be in a clan, hold clan troops or own a hero.
constexpr int kFirstInClan = 3, kFirstWithClanTroops = 4, kFirstWithHero = 6;

void stock(const Config& config, Player& resident, Chance& chance, Seconds now) {
    resident.oil = capacity(config, resident, "oil") / 100 * chance.between(40, 95);
    resident.iron = capacity(config, resident, "iron") / 100 * chance.between(40, 95);
    // Sets the last collection 10 to 90 minutes back, so that producers have something waiting.
    for (Building& object : resident.town) object.gainTime = now - chance.between(10, 90) * kMinute;

    const int base = baseLevel(resident.town);
    // Below the level the percent() draw is not made at all. For a base of level 7 the key is "3",
    // half of it rounded down, and the value is 7.
    if (base >= kFirstWithClanTroops && chance.percent(50))
        resident.clanTroops["rifleman"][std::to_string(base / 2)] = base;
    if (base >= kFirstWithHero && chance.percent(50)) {
        // The hero's level follows the base: 2 at base level 6, 3 at level 7.
        resident.heroes[std::to_string(chance.between(100, 102))] = {.level = base - 4, .defends = true};
    }
}

/// A clan's residents share the beginning of their names. The strongest commands; beginners have not joined yet.
void foundResidentClan(Context& context, const Json& description) {
    Clan& clan = foundClan(
        context.world,
        {.name = description.at("name"), .description = description.at("desc"), .flag = description.at("flag")});
    const std::string family = description.at("family");
    for (const auto& [id, resident] : context.world.players.all()) {
        if (resident.nickname.starts_with(family) && baseLevel(resident.town) >= kFirstInClan)
            context.world.players.edit(id)->clan = {clan.id};
    }
    // Ranked only after the loop above has let the members in, as the roles go by this order. The
    // family needs at least two residents of sufficient base level, or at() throws.
    const std::vector<const Player*> members = rankedMembers(context.world, clan);
    context.world.players.edit(members.at(0)->id)->clan->role = Membership::kCommander;
    context.world.players.edit(members.at(1)->id)->clan->role = Membership::kCaptain;
}

}  // namespace

// At base level 5 the player's level is 20 plus 1 to 3, and his cups 750 plus 0 to 300. A braced
// list is evaluated from left to right, so level, cups and theme draw in that order; moving a draw
// changes what a seed yields.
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
        // Base levels go round: with 10 of them, names 0 to 9 get levels 1 to 10 and name 10
        // starts at 1 again. The index is also the seed.
        context.world.players.put(id, makeResident(id, 1 + i % baseLevels, i)).nickname = names[i];
    }
    // Comes after all residents are stored, since a clan picks its members from the world's
    // players.
    for (const Json& clan : context.config.table("resident_clans")) foundResidentClan(context, clan);
}

Player furnished(const Context& context, const Player& player) {
    Player whole = player;
    if (player.residentSeed) {
        const int seed = *player.residentSeed;
        // The seed alone decides the town for a given base level, so every look at a resident
        // finds the same one.
        whole.town = generateTown(context.config, {baseLevel(player.town), Chance(seed).between(55, 100), "", seed});
        // The stock changes by the hour, as if they played.
        Chance chance(seed + context.now / kHour * 1000);
        // The chance's seed moves by 1000 with each hour, so looks within the same hour draw the
        // same shares.
        stock(context.config, whole, chance, context.now);
    }
    // Runs on the copy, so jobs that are due show as finished here while the stored record keeps
    // them open.
    settle(context.config, whole, context.now);
    return whole;
}

}  // namespace server
