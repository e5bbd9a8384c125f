#include <fmt/core.h>

#include <malloc.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "common/FailureLog.h"
#include "server/Server.h"

namespace {

/// A process starts with a soft limit of open files far below what it may have, and each connection takes one. The
/// server's own program raises it; a host that embeds the server keeps the limit that it chose.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

/// Blocks of 128 KB and more, such as the bodies and answers of the HTTP port, get pages of their own, which go back to
/// the system as soon as they are freed. The allocator otherwise raises the bound after each such block that is freed,
/// and a crowd's bodies of a megabyte, grown step by step, then left the heap a third larger than the bodies
/// themselves. A host that embeds the server keeps its own setting.
void keepLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, 128 << 10); }

/// A write past the limit on the size of a file also sends a signal that ends the program by default, with the request
/// under way unanswered. Ignored, the write merely fails, as on a full disk, which refuses that request and leaves the
/// others served. A host that embeds the server chooses for its own process.
void surviveTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

int main(int argc, char** argv) {
    server::Options options{.dataFolder = "vantrel-server-data", .port = 8008};
    CLI::App commandLine("Vantrel's passport, game and chat server");
    commandLine.add_option("--data", options.dataFolder, "Folder of the database")->capture_default_str();
    commandLine.add_option("--config", options.configFolder, "Folder of the balance tables");
    commandLine.add_option("--port", options.port, "HTTP port; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    commandLine.add_option("--chat-port", options.chatPort, "Port of the chat; by default the one after the HTTP port")
        ->check(CLI::Range(1, 65535));
    commandLine.add_option("--bind", options.bindAddress, "Address to listen on")->capture_default_str();
    commandLine.add_option("--channel-password", options.channelPassword, "Password of a distribution channel's users")
        ->envname("VANTREL_CHANNEL_PASSWORD");
    commandLine
        .add_option(
            "--accounts-per-hour", options.accountsPerHour,
            "New accounts that one address may make in an hour, and one network five times as many; 0 for no limit")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    commandLine.add_option("--closed", options.gate.closedNotice,
                           "Keep the game closed, and show the players this notice");
    commandLine.add_option("--lowest-version", options.gate.lowestVersion,
                           "Send games of a lower version code to --update-address");
    commandLine.add_option("--update-address", options.gate.updateAddress, "Where a newer version of the game is");
    CLI11_PARSE(commandLine, argc, argv);
    // After the last port there is none for the chat, and the number past it would name a free port of the system's
    // choosing, not the one the operator let through.
    if (options.chatPort == 0 && options.port == 65535) {
        server::writeIfItCan(
            stderr, "vantrel-server: there is no port after 65535 for the chat; give it one with --chat-port\n");
        return 1;
    }
    if (options.chatPort == 0 && options.port != 0) options.chatPort = options.port + 1;

    // Blocked before any thread exists, so that only sigwait() below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    surviveTheFileSizeLimit();
    raiseOpenFileLimit();
    keepLargeBlocksApart();
    server::Server server(options);
    if (!server.start()) {
        server::writeIfItCan(stderr, fmt::format("vantrel-server: {}\n", server.error()));
        return 1;
    }
    server::writeIfItCan(stdout, fmt::format("listening on {}\n", server.address()));

    int received = 0;
    sigwait(&stopSignals, &received);
}
