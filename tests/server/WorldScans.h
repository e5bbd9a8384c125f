#pragma once

#include <string>

#include "state/World.h"

// What the index answers, set beside what walking all the records gives, as the requests found them before; each
// difference fails the running test, named with the step.

/// The clans' members and tallies, the rankings, the nearest in trophies and the clans' names.
void expectAsTheScan(const server::World& world, const std::string& step);
/// The players that an attacker may be shown at a moment, and whom another attacks then.
void expectOpenAsTheScan(const server::World& world, server::Seconds now, const std::string& step);
