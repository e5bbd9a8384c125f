#include <fmt/core.h>

#include "Cases.h"
#include "GrownWorld.h"

namespace {

constexpr int kClans = 10'000, kPlayers = 100'000;
constexpr int kStarts = 2;

/// One start of the program on the world that an earlier run left: how long until it listens, what it holds then, and
/// the first two searches, the first of which sorted every player into the pools before.
Json startFigures(const std::string& program, const std::string& folder) {
    const auto starting = Clock::now();
    ServerProcess server(program, folder + "/data");
    const double loadSeconds = millisecondsSince(starting) / 1000;
    const double memory = server.memory("VmRSS").value_or(0);
    const Route player(server.address(), kPlayerAddress);
    const Account searcher = logIn(player, "tester", "tester123");
    Json line{{"load_s", std::round(loadSeconds * 100) / 100}, {"memory_mb", rounded(memory)}};
    for (const char* search : {"first_search_ms", "second_search_ms"}) {
        const auto milliseconds = timedCall(player, searcher, "attack.get_attack_before_info", "oid=");
        if (!milliseconds) throw std::runtime_error("a search is refused");
        line[search] = rounded(*milliseconds);
    }
    if (!server.stop(std::chrono::seconds(60)).inTime) throw std::runtime_error("the program did not stop in time");
    return line;
}

}  // namespace

Json benchmarkRestart(const std::string& program) {
    const Folder folder;
    const auto installing = Clock::now();
    installGrownWorld(folder.path(), kClans, kPlayers);
    Json line{{"clans", kClans}, {"players", kPlayers}, {"install_s", rounded(millisecondsSince(installing) / 1000)}};
    for (int start = 0; start < kStarts; ++start) {
        line["starts"].push_back(startFigures(program, folder.path()));
        fmt::print(stderr, "restart: {}\n", line.dump());
    }
    return line;
}
