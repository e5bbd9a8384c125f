#pragma once

#include <string>

#include "Traffic.h"

/// Installs a saved state, which may extend those of the game's saved states, into `folder`/data with the server
/// library itself; the program then finds it on disk. Throws if the server cannot start or install it.
void installState(const std::string& folder, const Json& state);
