// What other players leave in a player's record while he is away: the lines that his next heartbeat floats over the
// map, the rewards in his inbox. Anyone may add to them, so each is bounded by what the game shows.
#pragma once

#include <algorithm>

#include "state/Player.h"

namespace server {

/// Of the entries of a list kept oldest first that `picks` picks, keeps the newest `most`.
template <class Entry, class Picks>
void keepNewest(std::vector<Entry>& list, std::size_t most, Picks picks) {
    auto excess = std::ranges::count_if(list, picks) - static_cast<std::ptrdiff_t>(most);
    if (excess > 0) std::erase_if(list, [&](const Entry& each) { return excess > 0 && picks(each) && excess-- > 0; });
}

/// Adds a line for the next heartbeat. The game floats each line of a heartbeat a little above the last, and past six
/// the oldest are off the top of its screen, so only the newest six are kept.
void notify(Player& player, const std::string& kind, const std::string& text);

/// Leaves a reward of gems in the inbox. A player collects them one by one, and a hundred are more than he reads: a
/// stranger with accounts by the hundred would otherwise make every change of his record cost as much as all of them.
/// Past that the new ones gather in one more reward that pays them all, for the player earned each, and the game may
/// still collect any row that it has shown.
void leaveReward(Player& player, Message reward);

}  // namespace server
