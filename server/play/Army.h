// A player's troops, spells and heroes.
#pragma once

#include "HeroRules.h"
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

/// The largest army that the game lets anyone take into one battle, and so the most drops that a battle's result can
/// hold beside the one release of the clan's troops: as many troops as the most and largest camps house of the
/// smallest kind, as many spells as the largest spell factory holds, and the heroes of one attack.
struct LargestArmy {
    int troops = 0, spells = 0, heroes = rules::kHeroesPerBattle;
};

LargestArmy largestArmy(const Config& config);

}  // namespace server
