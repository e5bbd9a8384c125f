// Coming into a clan and leaving it, and what its board says about that.
#pragma once

#include "play/Context.h"

namespace server {

/// A clan without members yet, under a new id.
Clan& foundClan(World& world, Clan clan);

/// The player's clan, to change; refuses a player who has none.
Clan& ownClan(Context& context, const Player& player);

/// The highest role first, and within a role the most trophies.
std::vector<const Player*> rankedMembers(const World& world, const Clan& clan);

/// Refuses, having changed nothing, if the player has a clan or this one is full or gone.
void admit(Context& context, Player& player, const std::string& clanId);

/// The next in rank follows a commander, and a clan ends with its last member. `how` goes on the board.
void dismiss(Context& context, Player& player, const std::string& how);

/// Puts a line on the board under the player's name. The oldest news makes room; requests for troops stay.
ClanPost& post(Clan& clan, const Player& player, const std::string& text, Seconds now);
void withdrawTroopRequest(Clan& clan, const Player& member);

/// Ten minutes pass between a member's requests for troops.
constexpr Seconds kPauseBetweenTroopRequests = 10 * kMinute;
/// From when on the member may ask for troops again. A request puts that the pause ahead; kept further ahead, it comes
/// from a clock that has since been set back, and the pause is over.
Seconds nextTroopRequest(const Player& member, Seconds now);

}  // namespace server
