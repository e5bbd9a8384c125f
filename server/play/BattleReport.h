#pragma once

#include <array>
#include <vector>

#include "config/Config.h"
#include "state/Battles.h"

namespace server {

/// What the game says about a battle that it has fought. The form is checked here; what the attacker can really have
/// won is judged in Battle.cpp.
struct BattleReport {
    struct Damage {
        int m, n, hitPoints, taken;
    };

    /// Refuses a malformed report.
    BattleReport(const Config& config, const std::string& text);

    /// How long the result of a raid, and of a campaign mission, may be: the length of the longest that the game can
    /// write, past which the field that carries it is refused unread.
    static std::size_t raidBound(const Config& config);
    static std::size_t missionBound(const Config& config);

    /// The longest report that the game can write, which the bounds measure: of a campaign mission the largest army's
    /// every drop, of a raid also every tile of the map damaged and a tomb on each, every number as wide as the game
    /// writes one.
    static std::string longestText(const Config& config, bool isRaid);

    Loot loot;
    int stars = 0, percent = 0;
    bool baseDestroyed = false;
    /// The troops and spells dropped, and apart from them the heroes, each with how often it was dropped.
    Counts used, heroes;
    bool usedClanTroops = false, metDefenders = false;
    std::vector<Damage> damage;
    std::vector<std::array<int, 2>> tombs;
    /// The drops and the last tick, as a replay's "video" has them.
    std::string video;
};

}  // namespace server
