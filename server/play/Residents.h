// The computer's players. They fill the rankings, can be visited and attacked, and see to it that a lone player always
// finds an opponent. Of their towns only the main base is stored; the rest is generated when someone looks.
#pragma once

#include "play/Context.h"

namespace server {

/// Fills an empty world with a few of them for each base level, and with their clans.
void settleResidents(Context& context);

Player makeResident(const std::string& id, int baseLevel, int seed);

/// The player with a whole town: a resident's is generated and stocked, anyone else's brought up to date.
Player furnished(const Context& context, const Player& player);

}  // namespace server
