// Paying and earning, by the same rules as the game, which has done both already when a request arrives.
#pragma once

#include "config/Config.h"
#include "state/Player.h"

namespace server {

/// Of "oil" or "iron".
int capacity(const Config& config, const Player& player, const std::string& resource);

/// Takes "oil", "iron", "gem" or "skill_points"; refuses the request if there is too little.
void pay(Player& player, const std::string& resource, int amount);

/// Takes the gems that finish a job now. The game's clock may differ a little, so one gem short is let through.
void payToFinish(Player& player, Seconds left);

/// Gives "oil" or "iron" (up to the capacity), "gem", "skill_points" or "exp".
void credit(const Config& config, Player& player, const std::string& resource, int amount);

/// Adds to the time left.
void addShield(Player& player, Seconds span, Seconds now);

}  // namespace server
