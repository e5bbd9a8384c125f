#pragma once

#include <cstdint>

/// The game's one source of chance. It starts from the clock; the same seed gives the same numbers everywhere.
namespace engine::Random {

void seed(uint64_t value);

/// From 0 to 2^31 - 1.
int next();
/// From 0 to limit - 1; 0 for a limit below 1.
inline int below(int limit) { return limit > 0 ? next() % limit : 0; }
/// Both ends included.
inline int between(int low, int high) { return low + below(high - low + 1); }
/// In [0, 1).
float fraction();

}  // namespace engine::Random
