#pragma once

#include "headless/VirtualClock.h"
#include "server/Server.h"

/// An embedded server on a virtual clock and a free loopback port. What cannot be done throws a Failure.
class LocalWorld {
public:
    LocalWorld(const VirtualClock& clock, const std::string& dataFolder, uint64_t seed = 1);

    server::Server& server() { return server_; }
    void start();
    /// Gives the server the players of tests/journeys/states/NAME.json, or of a path, and returns the account of the
    /// state's own player.
    server::Credentials install(const std::string& state);

private:
    server::Server server_;
};
