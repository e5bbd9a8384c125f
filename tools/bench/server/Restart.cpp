#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Cases.h"
#include "GrownWorld.h"

namespace {

constexpr int kClans = 10'000, kPlayers = 100'000;
constexpr int kStarts = 2;
/// The same players after years of play: 5 raids in each one's log, 500,000 replays of a 19 KB scene, 12 GB in all.
constexpr int kRaidsEach = 5, kReplayBytes = 19'000;
/// A start that checks the whole file reads all of it.
constexpr auto kLoadingPatience = std::chrono::minutes(15);

/// One start of the program on the world that an earlier run left: how long until it listens, what it holds then, and
/// the first two searches, the first of which sorted every player into the pools before.
Json startFigures(const std::string& program, const std::string& folder, const Launch& launch = {}) {
    const auto starting = Clock::now();
    ServerProcess server(program, folder + "/data", launch);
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

namespace {

/// Made once, and kept between runs for those against other builds, since it takes minutes to write.
std::string livedInFolder() {
    const char* chosen = std::getenv("VANTREL_BENCH_WORLDS");
    return (std::filesystem::path(chosen ? chosen : std::filesystem::temp_directory_path().string()) /
            "vantrel-lived-in-world")
        .string();
}

/// As after the machine has started again: the file is read from the disk.
void forgetCachedPages(const std::string& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw std::runtime_error("cannot open " + file);
    fdatasync(descriptor);
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    close(descriptor);
}

}  // namespace

Json benchmarkRestartLivedIn(const std::string& program) {
    const std::string folder = livedInFolder(), made = folder + "/made", file = folder + "/data/server.db";
    Json line{{"clans", kClans}, {"players", kPlayers}, {"replays", kPlayers * kRaidsEach}};
    if (!std::filesystem::exists(made)) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto installing = Clock::now();
        installLivedInWorld(folder, kClans, kPlayers, kRaidsEach, kReplayBytes);
        line["install_s"] = rounded(millisecondsSince(installing) / 1000);
        std::ofstream(made) << "complete\n";
    }
    line["file_gb"] = rounded(static_cast<double>(std::filesystem::file_size(file)) / 1e9);
    // The first start reads the file from the disk, the second from what the system keeps of it.
    for (const char* start : {"from_disk", "from_cache"}) {
        if (line["starts"].empty()) forgetCachedPages(file);
        line["starts"].push_back(startFigures(program, folder, {.patience = kLoadingPatience}));
        line["starts"].back()["start"] = start;
        fmt::print(stderr, "restart_lived_in: {}\n", line.dump());
    }
    return line;
}
