#pragma once

#include "common/Chance.h"
#include "config/Config.h"
#include "play/Methods.h"
#include "state/World.h"

namespace server {

/// All that one transaction works with. Time stands still inside it.
struct Context {
    const Config& config;
    World& world;
    Chance& chance;
    /// The methods of all modules, handed down by the game for what plays requests of its own, as the tutorial does.
    const Methods& methods;
    const Seconds now;

    /// A player to change, with all that was due finished; refuses an unknown id.
    Player& editPlayer(const std::string& id);
    /// A player to look at, as last saved; refuses an unknown id.
    const Player& findPlayer(const std::string& id) const;
};

}  // namespace server
