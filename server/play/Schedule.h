// Jobs that take time. Nothing runs in the background: they are caught up with whenever a player is touched.
#pragma once

#include "config/Config.h"
#include "state/Player.h"

namespace server {

/// Finishes every construction, clearing, unit and research that was due by now, in the order of their times, and
/// starts the queues that have room.
void settle(const Config& config, Player& player, Seconds now);

/// Sets a worker to the object's next level, or to clearing it; a job that takes no time is finished at once.
void startJob(const Config& config, Player& player, Building& object, Seconds now);

/// Ends the object's job with its rewards. A cleared obstacle leaves the town, so the reference is dead afterwards.
void finishJob(const Config& config, Player& player, Building& object, Seconds time);

/// When the research or the head of the queue will be done; nothing if neither runs.
std::optional<Seconds> productionEnd(const Config& config, const Player& player, const Building& building);

/// Ends the research, or moves the head of the queue to the stock, room or not.
void finishProduction(const Config& config, Player& player, Building& building);

}  // namespace server
