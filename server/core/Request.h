// What a request module needs: the request, the table of methods, refusals and JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <utility>

#include "core/Context.h"
#include "core/Methods.h"
#include "core/Parameters.h"
#include "core/Refusal.h"

namespace server {

/// One game request of a player whose account has been checked and whose due jobs are finished.
struct Request : Context {
    Player& player;
    const Parameters& parameters;
    int returnCode = 0;

    /// The player's object whose corner tile is "x", "y"; refuses if there is none.
    Building& addressedObject();
};

}  // namespace server
