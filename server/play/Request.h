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

    /// Whether the sender's address has proved the player's password since his attack was shown: with this request,
    /// or, for a result that comes without one, with an earlier one (game/ResultSenders.h).
    bool provedSinceShown = false;
    /// Whether this request has shown the player an attack.
    bool attackShown = false;

    /// The player's object whose corner tile is "x", "y"; refuses if there is none.
    Building& addressedObject();
    /// Marks the player's attack, just opened, as shown to the sender of this request.
    void showAttackToSender();
    /// Whether the sender may close the player's open attack: the game that was shown it may, and so may the player's
    /// game wherever it has given his password since, as a phone that moved to another network during the battle.
    bool maySendResult() const;
    /// Refuses unless the player has an open attack that the sender of this request may close.
    const OpenAttack& attackShownToSender() const;
};

}  // namespace server
