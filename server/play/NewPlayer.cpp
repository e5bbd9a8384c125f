/*
 * Builds a player from a JSON description: the town goes through readTown(), which needs the
 * configuration and the time, and the other fields through readValue().
 */
#include "play/NewPlayer.h"

#include "play/TownPlans.h"
#include "store/Records.h"

namespace server {

Player newPlayer(const Config& config, const std::string& id, Seconds now) {
    Player player{.id = id, .registered = false, .lastGrowth = now, .missions = {{}}};
    describePlayer(config, config.table("new_player"), now, player);
    return player;
}

void describePlayer(const Config& config, Json description, Seconds now, Player& player) {
    if (description.contains("town")) player.town = readTown(config, description["town"], now);
    // Taken out so that readValue() does not read the town again. The description is a copy, so
    // the configuration table keeps its own.
    description.erase("town");
    readValue(description, player);
}

}  // namespace server
