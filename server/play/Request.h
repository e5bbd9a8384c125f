// What a request module needs: the request, the table of methods, refusals and JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <utility>

#include "common/Parameters.h"
#include "common/Refusal.h"
#include "play/Context.h"
#include "play/Methods.h"

namespace server {

/// One game request of a player whose account has been checked and whose due jobs are finished.
struct Request : Context {
    Player& player;
    const Parameters& parameters;
    int returnCode = 0;
    /// Where the game that sent it runs; empty for what the server does by itself.
    std::string peerAddress;
    /// The site it comes from, as the shares count it (see common/ClientKey.h); empty as peerAddress is.
    std::string network;

    /// The player's object whose corner tile is "x", "y"; refuses if there is none.
    Building& addressedObject();
    /// Marks the player's attack, just opened, as shown to the sender of this request.
    void showAttackToSender();
    /// Refuses unless the player has an open attack that was shown to the sender of this request.
    const OpenAttack& attackShownToSender() const;
};

}  // namespace server
