#include <latch>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kBursts = 6, kBurstSize = 500;
constexpr auto kBetweenBursts = std::chrono::milliseconds(200);
constexpr int kClients = 40, kRequestsEach = 100;
/// A connection attempt that the listener's queue had no room for is tried again after a second.
constexpr double kRetried = 1000;
/// A connection that the kernel took but the listener's queue had no room for can hang until the client gives up.
constexpr std::chrono::seconds kBurstPatience{10};
/// A crowd comes from many games: two connections of a burst to an address, 127.0.1.1 to 127.0.1.250.
constexpr int kFirstBurstAddress = 256 + 1, kBurstAddresses = 250;

/// Latencies of the requests answered; one thread a request, all let go at once.
Latencies burst(const std::string& address, int& errors) {
    std::vector<std::optional<double>> answers(kBurstSize);
    std::latch go(1);
    {
        std::vector<std::jthread> connections;
        for (int connection = 0; connection < kBurstSize; ++connection) {
            connections.emplace_back([&, connection] {
                const Route route(address, loopbackAddress(kFirstBurstAddress + connection % kBurstAddresses));
                go.wait();
                // What every game asks first.
                answers[connection] = timedFetch(route, "/login_status/?&platform=linux", "", kBurstPatience);
            });
        }
        go.count_down();
    }
    Latencies latencies;
    for (const auto& answer : answers) answer ? latencies.add(*answer) : void(++errors);
    return latencies;
}

/// Each client with an account of its own and its heartbeats one after another. The accounts are made first, one at a
/// time, since one address may hash only a few passwords at once.
Latencies manyClients(const std::string& address, int& errors) {
    std::vector<std::optional<Account>> accounts(kClients);
    for (std::optional<Account>& account : accounts) {
        try {
            account = quickAccount(address);
        } catch (const std::exception&) {
        }
    }
    std::vector<Latencies> latencies(kClients);
    std::vector<int> failures(kClients);
    {
        std::vector<std::jthread> clients;
        for (int client = 0; client < kClients; ++client) {
            clients.emplace_back([&, client] {
                const std::optional<Account>& account = accounts[client];
                if (!account) failures[client] = kRequestsEach;
                for (int request = 0; account && request < kRequestsEach; ++request) {
                    const auto milliseconds = timedCall(address, *account, "attack.refresh");
                    milliseconds ? latencies[client].add(*milliseconds) : void(++failures[client]);
                }
            });
        }
    }
    Latencies all;
    for (int client = 0; client < kClients; ++client) {
        all.add(latencies[client]);
        errors += failures[client];
    }
    return all;
}

}  // namespace

Json benchmarkListener(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    int burstErrors = 0;
    Latencies bursts;
    for (int round = 0; round < kBursts; ++round) {
        if (round > 0) std::this_thread::sleep_for(kBetweenBursts);
        bursts.add(burst(server.address(), burstErrors));
    }
    int errors = 0;
    const Latencies requests = manyClients(server.address(), errors);
    return {{"burst_connections", kBursts * kBurstSize},
            {"burst_waited_1s", bursts.countAtLeast(kRetried)},
            {"burst_errors", burstErrors},
            {"burst_slowest_ms", rounded(bursts.slowest())},
            {"requests", kClients * kRequestsEach},
            {"request_errors", errors},
            {"request_waited_1s", requests.countAtLeast(kRetried)},
            {"request_slowest_ms", rounded(requests.slowest())},
            {"request_p99_ms", rounded(requests.percentile(99))}};
}
