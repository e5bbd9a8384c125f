#pragma once

#include <optional>

#include "headless/HeadlessGame.h"
#include "headless/LocalWorld.h"
#include "storage/TemporaryFolder.h"

/// A game and, once it logs in, its server, in this process and leaving nothing behind. For tests and benchmarks.
class Sandbox {
public:
    /// The game is not launched yet.
    explicit Sandbox(ChannelSettings channel = {}) : game_(clock_, "", std::move(channel)) {}

    HeadlessGame& game() { return game_; }
    VirtualClock& clock() { return clock_; }
    /// Started on first use; the game is pointed at it.
    LocalWorld& world();

    /// Launches the game as the player of a saved state and plays until the town lies open, with nothing over it.
    void logIn(const std::string& state);
    /// Where the game and the server disagree; empty when they do not.
    std::string differencesFromServer();

private:
    engine::TemporaryFolder folder_;
    VirtualClock clock_;
    std::optional<LocalWorld> world_;
    HeadlessGame game_;
};
