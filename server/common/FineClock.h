#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

/// Since 1970, finer than the server's clock of whole seconds.
using FineTime = std::chrono::nanoseconds;

/// For waits that are counted in parts of a second, or that must not end at the next tick of a clock of whole seconds,
/// perhaps a moment after they began: on the server's clock where tests and hosts drive it, in its whole seconds, or
/// else on the system's clock, from which the server's own is read.
std::function<FineTime()> fineClock(const std::function<std::int64_t()>& serverClock);

}  // namespace server
