/*
 * Runs a game server inside this process that takes its time from the virtual clock it is handed,
 * so that clock must outlive the world.
 */
#include "headless/LocalWorld.h"

#include "headless/Failure.h"

LocalWorld::LocalWorld(const VirtualClock& clock, const std::string& dataFolder, uint64_t seed)
    : server_({.dataFolder = dataFolder + "/server",
               .clock = [&clock] { return clock.seconds(); },
               .seed = seed,
               .cheapPasswords = true}) {
    start();
}

void LocalWorld::start() {
    if (!server_.start()) fail("the server did not start: {}", server_.error());
}

server::Credentials LocalWorld::install(const std::string& state) {
    // A bare name such as "rich" becomes rich.json under VANTREL_STATES; "/tmp/a.json" is used as
    // it stands.
    const std::string file = state.ends_with(".json") ? state : fmt::format("{}/{}.json", VANTREL_STATES, state);
    const std::optional<server::Credentials> account = server_.installState(file);
    if (!account) fail("the state {} was refused: {}", state, server_.error());
    return *account;
}
