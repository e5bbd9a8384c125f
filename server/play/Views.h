// Players and their towns in the forms that the game reads, for the replies that share them.
#pragma once

#include "play/Context.h"

namespace server {

/// "map": the objects by corner tile.
Json mapView(const Config& config, const Town& town, Seconds now);
/// "storage": troops, spells, clan troops and the ground theme.
Json storageView(const Config& config, const Player& player);
/// "level_info": the research level of every troop and spell.
Json levelsView(const Config& config, const Player& player);
/// "hero": the whole roster, without the lent heroes who have left by `now`.
Json rosterView(const Player& player, Seconds now);
/// A player as a row of any list: friends, rankings, clan members, senders of messages.
Json playerRow(const World& world, const Player& player);
/// A clan as a row of any list.
Json clanRow(const World& world, const Clan& clan);
/// What anyone may know of a player, as a login or a visit gives it.
Json playerBlock(const Context& context, const Player& player);

}  // namespace server
