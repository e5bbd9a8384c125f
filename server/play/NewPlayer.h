#pragma once

#include "config/Config.h"
#include "state/Player.h"

namespace server {

/// A player at the start of the tutorial: "new_player" of data/towns.json.
Player newPlayer(const Config& config, const std::string& id, Seconds now);

/// Sets the fields of a player that the description names; its "town" is read by readTown().
void describePlayer(const Config& config, Json description, Seconds now, Player& player);

}  // namespace server
