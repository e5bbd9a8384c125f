#pragma once

#include <map>
#include <string>

#include "core/Source.h"
#include "sounds/Track.h"

namespace pack {

/// The `instrument` statements, by name.
using Instruments = std::map<std::string, Line>;

/// Plays the voices and the instruments' parts of a `sound` or `music` statement.
Track perform(const Line& sound, const Instruments& instruments);

}  // namespace pack
