/*
 * The callable it returns keeps its own copy of the server's clock, so it may outlive the
 * argument.
 */
#include "common/FineClock.h"

namespace server {

std::function<FineTime()> fineClock(const std::function<std::int64_t()>& serverClock) {
    if (serverClock) return [serverClock] { return FineTime(std::chrono::seconds(serverClock())); };
    return [] { return FineTime(std::chrono::system_clock::now().time_since_epoch()); };
}

}  // namespace server
