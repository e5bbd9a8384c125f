#include <fmt/core.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <latch>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kConnectionsEach = 64;
/// Addresses that ask for the config again and again, each on as many connections as the server lets it keep.
constexpr int kCrowds[] = {1, 20};
/// 127.0.0.10, 127.0.0.11, …
constexpr int kFirstCrowdAddress = 10;
constexpr auto kCrowdTime = std::chrono::seconds(8);
/// Addresses that each ask for the config once on every one of their connections, all at once.
constexpr int kBurstAddresses = 200;

/// Clients of a network that ask for the config at once, each request from the next address of the network.
constexpr int kNetworkClients = 256;
/// 127.0.5.1 to 127.0.5.254: the whole of a /24 but its network and broadcast addresses.
constexpr int kIpv4Addresses = 254;
/// An IPv6 site of 65,536 /64s, routed to the loopback for the run; the documentation prefix, so that it is no real
/// network's.
constexpr char kIpv6Site[] = "2001:db8:1";

/// Game requests of one player, each from the next address of one /64 of the site, a few at a time.
constexpr int kProvingAddresses = 20'000;
constexpr int kProvingClients = 8;

bool isAnswered(const std::optional<Reply>& reply) { return reply && reply->status == 200; }

/// The player's heartbeats while a crowd asked for the config, under names that start with `name`.
void addFigures(Json& line, const std::string& name, const Sample& sample, int configErrors) {
    line[name + "heartbeat_p50_ms"] = rounded(sample.heartbeats.percentile(50));
    line[name + "heartbeat_p90_ms"] = rounded(sample.heartbeats.percentile(90));
    line[name + "heartbeat_max_ms"] = rounded(sample.heartbeats.slowest());
    line[name + "heartbeats"] = sample.heartbeats.count();
    line[name + "heartbeat_errors"] = sample.errors;
    line[name + "configs_answered"] = sample.steps - configErrors;
    line[name + "config_errors"] = configErrors;
}

struct BurstFigures {
    /// When the last request was sent, and when the last answer came, from the start.
    double allSentMs = 0, slowestMs = 0;
    int unanswered = 0;
};

/// Every connection of every address sends its request at once, and each address then reads its answers in turn.
BurstFigures burstOfConfigs(const std::string& server, const std::string& config) {
    std::vector<BurstFigures> ofEach(kBurstAddresses);
    std::latch ready(kBurstAddresses + 1);
    Clock::time_point start;
    {
        std::vector<std::jthread> addresses;
        for (int address = 0; address < kBurstAddresses; ++address) {
            const Route route(server, loopbackAddress(kFirstCrowdAddress + address));
            addresses.emplace_back([&, route, &figures = ofEach[address]] {
                ready.arrive_and_wait();
                const auto deadline = Clock::now() + kPatience;
                std::vector<std::optional<Connection>> connections;
                for (int connection = 0; connection < kConnectionsEach; ++connection) {
                    connections.push_back(Connection::open(route, deadline));
                    if (connections.back() && !connections.back()->send(requestFor(route, config), deadline))
                        connections.back().reset();
                }
                figures.allSentMs = millisecondsSince(start);
                for (auto& connection : connections) {
                    if (connection && isAnswered(connection->reply(deadline))) {
                        figures.slowestMs = millisecondsSince(start);
                    } else {
                        ++figures.unanswered;
                    }
                }
            });
        }
        start = Clock::now();
        ready.arrive_and_wait();
    }
    BurstFigures all;
    for (const BurstFigures& each : ofEach) {
        all.allSentMs = std::max(all.allSentMs, each.allSentMs);
        all.slowestMs = std::max(all.slowestMs, each.slowestMs);
        all.unanswered += each.unanswered;
    }
    return all;
}

}  // namespace

Json benchmarkConfigCrowd(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const Account player = quickAccount(Route(server.address(), kPlayerAddress));
    const Account crowd = quickAccount(Route(server.address(), kAttackerAddress));
    const std::string config = gameTarget(crowd, "config.get_config");
    // The passwords are checked once here, so that the hashing plays no part below.
    if (!timedCall(Route(server.address(), kPlayerAddress), player, "attack.refresh") ||
        !isAnswered(fetchReply(Route(server.address(), kAttackerAddress), config)))
        throw std::runtime_error("the accounts are refused");

    Json line{{"connections_each", kConnectionsEach}};
    const Route route(server.address(), kPlayerAddress);
    for (const int addresses : kCrowds) {
        std::atomic<int> configErrors = 0;
        // Every connection that the server lets an address keep asks for the config, one request after another.
        const Step askForConfig = [&](int client, int) {
            const Route from(server.address(), loopbackAddress(kFirstCrowdAddress + client / kConnectionsEach));
            configErrors += !isAnswered(fetchReply(from, config));
            return true;
        };
        const Sample sample = heartbeatsDuring(route, player, addresses * kConnectionsEach, askForConfig, kCrowdTime);
        addFigures(line, "crowd_" + std::to_string(addresses) + "_", sample, configErrors);
    }
    const BurstFigures burst = burstOfConfigs(server.address(), config);
    line["burst_addresses"] = kBurstAddresses;
    line["burst_all_sent_ms"] = rounded(burst.allSentMs);
    line["burst_slowest_ms"] = rounded(burst.slowestMs);
    line["burst_unanswered"] = burst.unanswered;
    return line;
}

Json benchmarkNetworkCrowd(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path(), Launch{.bindAddress = "::"});
    const std::string port = server.address().substr(server.address().rfind(':') + 1);
    const std::string overIpv4 = "127.0.0.1:" + port, overIpv6 = "[::1]:" + port;
    const Route route(overIpv4, kPlayerAddress);
    const Account player = quickAccount(route);
    const Account crowd = quickAccount(Route(overIpv4, kAttackerAddress));
    const std::string config = gameTarget(crowd, "config.get_config");
    if (!timedCall(route, player, "attack.refresh") ||
        !isAnswered(fetchReply(Route(overIpv4, kAttackerAddress), config)))
        throw std::runtime_error("the accounts are refused");

    Json line{{"clients", kNetworkClients}};
    const auto measure = [&](const std::string& name, const std::string& to, const auto& addressOf) {
        std::atomic<int> next = 0, configErrors = 0;
        const Step askForConfig = [&](int, int) {
            configErrors += !isAnswered(fetchReply(Route(to, addressOf(next++)), config));
            return true;
        };
        addFigures(line, name, heartbeatsDuring(route, player, kNetworkClients, askForConfig, kCrowdTime),
                   configErrors);
    };
    measure("ipv4_", overIpv4, [](int request) { return "127.0.5." + std::to_string(1 + request % kIpv4Addresses); });
    const RoutedSite site(kIpv6Site);
    if (site.isRouted()) {
        measure("ipv6_", overIpv6,
                [](int request) { return fmt::format("{}:{:x}::1", kIpv6Site, 1 + request % 0xffff); });
    } else {
        std::cerr << "network_crowd: " << kIpv6Site << "::/48 cannot be routed to the loopback here (ip -6 route add "
                  << "needs the right to change routes, and the site must not be routed already); its IPv6 half is "
                  << "skipped\n";
        line["ipv6_skipped"] = true;
    }
    return line;
}

Json benchmarkProofs(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path(), Launch{.bindAddress = "::"});
    const std::string port = server.address().substr(server.address().rfind(':') + 1);
    const Account player = quickAccount(Route("127.0.0.1:" + port, kPlayerAddress));
    const RoutedSite site(kIpv6Site);
    if (!site.isRouted()) {
        throw std::runtime_error(fmt::format("{}::/48 cannot be routed to the loopback here", kIpv6Site));
    }
    const std::string overIpv6 = "[::1]:" + port, heartbeat = gameTarget(player, "attack.refresh");
    if (!isAnswered(fetchReply(Route(overIpv6, fmt::format("{}:1::1", kIpv6Site)), heartbeat)))
        throw std::runtime_error("the player's requests are refused");

    const double before = server.memory("VmRSS").value_or(0);
    std::atomic<int> next = 1, answered = 0;
    const auto start = Clock::now();
    {
        std::vector<std::jthread> clients;
        for (int client = 0; client < kProvingClients; ++client) {
            clients.emplace_back([&] {
                for (int host; (host = next++) <= kProvingAddresses;) {
                    const Route from(overIpv6, fmt::format("{}:1::{:x}", kIpv6Site, host));
                    answered += isAnswered(fetchReply(from, heartbeat));
                }
            });
        }
    }
    const double seconds = millisecondsSince(start) / 1000;
    const double after = server.memory("VmRSS").value_or(0);
    return {{"addresses", kProvingAddresses},
            {"answered", answered.load()},
            {"seconds", std::round(seconds * 10) / 10},
            {"resident_before_mb", std::round(before * 10) / 10},
            {"resident_after_mb", std::round(after * 10) / 10},
            {"growth_mb", std::round((after - before) * 10) / 10}};
}
