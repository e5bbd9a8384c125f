#pragma once

#include <map>
#include <optional>
#include <string>

#include "state/Saved.h"

namespace server {

/// A number for each kind of troop or spell: how many, or of which level.
using Counts = std::map<std::string, int>;
/// A player's troops from his clan: by troop, then by level as text.
using ClanTroops = std::map<std::string, Counts>;

struct Loot {
    int oil = 0, iron = 0;

    SAVED_FIELDS(Loot, oil, iron);
};

/// A base that a player has been shown and may send one result for.
struct OpenAttack {
    /// Either a player or a campaign level.
    std::string defenderId;
    std::optional<int> mission;
    bool isRevenge = false;
    /// What can be taken from the base and its stores, and what from its producers.
    Loot stored, uncollected;
    int cupsForVictory = 0, cupsForDefeat = 0, skillBooks = 0;
    bool triplesLoot = false;
    /// The reply that showed the base, kept for the replay.
    std::string scene;
    /// The address of the game that was shown the base. Its result comes without a password, so only from there.
    std::string shownTo;
    /// The clan's troops of the attacker and of the defender as the base showed them: a clanmate may donate more
    /// during the battle, which it leaves for the next. None in an attack saved before they were kept.
    std::optional<ClanTroops> clanTroops, defenderClanTroops;
    /// When the attacker's account was last heard from while the attack was open; none in an attack saved before it
    /// was kept, which counts from his last heartbeat alone. See Player::attackLapsesAt().
    std::optional<Seconds> lastHeard;

    SAVED_FIELDS(OpenAttack, defenderId, mission, isRevenge, stored, uncollected, cupsForVictory, cupsForDefeat,
                 skillBooks, triplesLoot, scene, shownTo, clanTroops, defenderClanTroops, lastHeard);
};

/// An attack as the defender's battle log tells it.
struct Raid {
    std::string attackerId;
    Seconds time = 0;
    Loot loot;
    int stars = 0;
    /// The defender's change of trophies.
    int cups = 0;
    Counts used, levels;
    bool withClanTroops = false, canAvenge = true;
    std::string replayId;

    SAVED_FIELDS(Raid, attackerId, time, loot, stars, cups, used, levels, withClanTroops, canAvenge, replayId);
};

/// Kept apart from its defender, who is written far more often.
struct Replay {
    std::string scene;

    SAVED_FIELDS(Replay, scene);
};

/// How far a player has got with one campaign level.
struct MissionRecord {
    int stars = 0;
    Loot taken;

    SAVED_FIELDS(MissionRecord, stars, taken);
};

}  // namespace server
