#pragma once

#include <string>
#include <vector>

#include "state/Battles.h"

namespace server {

/// A member's call for troops.
struct TroopRequest {
    /// In housing space: what the member's fort holds at most, and what is in it.
    int capacity = 0, filled = 0;
    /// By troop, and by donor.
    Counts received, given;

    SAVED_FIELDS(TroopRequest, capacity, filled, received, given);
};

/// An entry of the clan board.
struct ClanPost {
    std::string playerId, text;
    Seconds time = 0;
    std::optional<TroopRequest> request;

    SAVED_FIELDS(ClanPost, playerId, text, time, request);
};

/// Its members are the players whose membership names it.
struct Clan {
    static constexpr int kMaxMembers = 50;
    /// As many as the game has pictures for.
    static constexpr int kFlags = 16;

    std::string id, name, description;
    int flag = 0;
    /// The newest first.
    std::vector<ClanPost> board;

    SAVED_FIELDS(Clan, id, name, description, flag, board);
};

}  // namespace server
