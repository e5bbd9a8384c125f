// A player's troops, spells and heroes.
#pragma once

#include "config/Config.h"
#include "state/Player.h"

namespace server {

/// The research level of a troop or spell.
int unitLevel(const Player& player, const std::string& name);

/// Adds to the stock of a troop or spell, or with a negative count takes from it; refuses to take too many.
void addUnits(Player& player, const Kind& unit, int count);

/// Whether the camps, or the factory that makes it, can take one more.
bool hasRoomFor(const Config& config, const Player& player, const Kind& unit, const Building& maker);

/// Adds the hero, or, if the player owns one of that kind, its quality in skill books.
void grantHero(const Config& config, Player& player, const std::string& id, std::optional<Seconds> overTime = {});

/// The most that the configuration lets one army take into a battle: the troops that the most camps at their highest
/// level house of the smallest troop, the spells that the highest factory keeps, and each hero once.
struct ArmyBounds {
    int troops = 0, spells = 0, heroes = 0;
};
ArmyBounds largestArmy(const Config& config);

}  // namespace server
