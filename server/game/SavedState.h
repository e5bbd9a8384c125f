#pragma once

#include "accounts/Passport.h"

namespace server {

/// Adds the players, clans and raids of a test's saved state (see docs/server.md) and returns its own player's account.
Credentials installSavedState(Context& context, Passport& passport, const std::string& file);

}  // namespace server
