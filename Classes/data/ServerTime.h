#pragma once

#include <cstdint>

#include "core/Clock.h"

/// A server clock for code that must not depend on the hub. The game's rules use DataManager::getServerTime.
class ServerTime {
public:
    static void proofreadServerTime(int64_t serverTime) { timeDifference = engine::Clock::seconds() - serverTime; }
    static int64_t getServerTime() { return engine::Clock::seconds() - timeDifference; }

    /// The local clock minus the server's, in seconds.
    static inline int64_t timeDifference = 0;
};
