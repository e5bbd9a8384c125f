// Loads a running server as crowds of players would and prints a line of JSON for each case. With --server it measures
// another build of the program, so that figures before and after a change come from the same loads.
#include <fmt/core.h>

#include <csignal>
#include <string_view>

#include "Cases.h"

namespace {

struct Benchmark {
    std::string_view name;
    Json (*run)(const std::string& program);
};

constexpr Benchmark kBenchmarks[] = {
    {"hashing", benchmarkHashing},
    {"hashing_crowd", benchmarkHashingCrowd},
    {"hash_share", benchmarkHashShare},
    {"hash_networks", benchmarkHashNetworks},
    {"hash_newcomers", benchmarkHashNewcomers},
    {"remembered_guesses", benchmarkRememberedGuesses},
    {"owner_logins", benchmarkOwnerLogins},
    {"search", benchmarkSearch},
    {"search_beside_battles", benchmarkSearchBesideBattles},
    {"grown_world", benchmarkGrownWorld},
    {"restart", benchmarkRestart},
    {"restart_lived_in", benchmarkRestartLivedIn},
    {"listener", benchmarkListener},
    {"idle", benchmarkIdle},
    {"drip", benchmarkDrip},
    {"long_lines", benchmarkLongLines},
    {"chat_crowd", benchmarkChatCrowd},
    {"descriptor_crowd", benchmarkDescriptorCrowd},
    {"pipelined_crowd", benchmarkPipelinedCrowd},
    {"silent_chatters", benchmarkSilentChatters},
    {"chat_accepts", benchmarkChatAccepts},
    {"chat_frames", benchmarkChatFrames},
    {"accounts", benchmarkAccounts},
    {"network_accounts", benchmarkNetworkAccounts},
    {"held_bodies", benchmarkHeldBodies},
    {"unread_answers", benchmarkUnreadAnswers},
    {"header_flood", benchmarkHeaderFlood},
    {"chat_load", benchmarkChatLoad},
    {"whisper_flood", benchmarkWhisperFlood},
    {"chat_unlogged", benchmarkChatUnlogged},
    {"world_waits", benchmarkWorldWaits},
    {"chat_logins", benchmarkChatLogins},
    {"chat_comings", benchmarkChatComings},
    {"deaf_posters", benchmarkDeafPosters},
    {"deaf_posters_8000", benchmarkDeafPostersOfTwoNetworks},
    {"clan_posts", benchmarkClanPosts},
    {"config_crowd", benchmarkConfigCrowd},
    {"network_crowd", benchmarkNetworkCrowd},
    {"strangers", benchmarkStrangers},
    {"proofs", benchmarkProofs},
    {"unyielding_holders", benchmarkUnyieldingHolders},
    {"post_booking", benchmarkPostBooking},
    {"large_requests", benchmarkLargeRequests},
    {"invitations", benchmarkInvitations},
    {"slow_readers", benchmarkSlowReaders},
    {"raid_replays", benchmarkRaidReplays},
    {"raiders", benchmarkRaiders},
    {"silent_searches", benchmarkSilentSearches},
};

bool run(const Benchmark& benchmark, const std::string& program) {
    try {
        Json line{{"name", benchmark.name}};
        line.update(benchmark.run(program));
        fmt::print("{}\n", line.dump());
        std::fflush(stdout);
        return true;
    } catch (const std::exception& failure) {
        fmt::print(stderr, "The benchmark {} failed: {}\n", benchmark.name, failure.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string program = SERVER_PROGRAM;
    if (arguments.size() >= 2 && arguments[0] == "--server") {
        program = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    std::string names;
    bool allRan = true;
    for (const Benchmark& benchmark : kBenchmarks) {
        if (arguments.empty()) allRan &= run(benchmark, program);
        if (arguments.size() == 1 && benchmark.name == arguments[0]) return run(benchmark, program) ? 0 : 1;
        names += fmt::format(" {}", benchmark.name);
    }
    if (arguments.empty()) return allRan ? 0 : 1;
    fmt::print(
        "Usage: vantrel-server-bench [--server PROGRAM] [NAME]\n"
        "Starts PROGRAM (by default the vantrel-server built here) on a fresh folder and loopback port, loads it\n"
        "and prints a line of JSON for each benchmark, or for one of:{}\n",
        names);
    return arguments[0] == "--help" ? 0 : 2;
}
