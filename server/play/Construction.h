#pragma once

#include "play/Context.h"

namespace server {

/// Starts a new building or decoration, already paid for; refuses if the base allows no more or the place is taken.
void placeObject(const Context& context, Player& player, const Kind& kind, int m, int n);

/// Refuses unless the main base is high enough for that level of the kind.
void requireBaseLevel(const Player& player, const Kind& kind, int level);

}  // namespace server
