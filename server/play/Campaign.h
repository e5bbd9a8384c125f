// The 51 levels of data/missions.json. Each has its loot once: a later attempt finds what the earlier ones left.
#pragma once

#include "play/BattleReport.h"
#include "play/Context.h"

namespace server {

/// Opens an attack on a level that the player has reached and returns the reply that shows it.
Json openMission(Context& context, Player& player, int index);

/// Settles the open mission; a win reaches the next level.
void closeMission(const Config& config, Player& player, const BattleReport& report);

}  // namespace server
