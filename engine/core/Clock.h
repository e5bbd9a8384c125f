#pragma once

#include <cstdint>
#include <functional>

/// The wall clock, counted from the epoch. A script replaces it to play an hour in a second.
namespace engine::Clock {

int64_t microseconds();
inline int64_t milliseconds() { return microseconds() / 1000; }
inline int64_t seconds() { return microseconds() / 1000000; }

/// An empty source brings the system's clock back.
void replace(std::function<int64_t()> microsecondSource);

}  // namespace engine::Clock
