/*
 * Reads the time from the replaceable source while one is set and otherwise from the system clock,
 * cut down to whole microseconds.
 */
#include "core/Clock.h"

#include <chrono>

namespace engine::Clock {
namespace {
std::function<int64_t()> source;
}

int64_t microseconds() {
    if (source) return source();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
}

void replace(std::function<int64_t()> microsecondSource) { source = std::move(microsecondSource); }

}  // namespace engine::Clock
