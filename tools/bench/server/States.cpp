#include "States.h"

#include <filesystem>
#include <fstream>

#include "server/Server.h"

void installState(const std::string& folder, const Json& state) {
    const std::string states = folder + "/states";
    std::filesystem::copy(STATES_FOLDER, states);
    std::ofstream(states + "/installed.json") << state;

    server::Server server({.dataFolder = folder + "/data"});
    if (!server.start() || !server.installState(states + "/installed.json")) throw std::runtime_error(server.error());
}
