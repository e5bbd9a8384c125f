#include <fmt/core.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kQuickAccounts = 25;

/// Addresses of one network that each ask for a quick account once, a few at a time.
constexpr int kNetworkAddresses = 254;
constexpr int kNetworkClients = 8;
/// 127.0.6.1 to 127.0.6.254.
constexpr char kIpv4Network[] = "127.0.6";
/// A site of its own, so that this case can run beside others that route one.
constexpr char kIpv6Site[] = "2001:db8:6";

/// Quick accounts asked for, from whichever threads, and how they were answered.
class Asked {
public:
    /// Whether it was made.
    bool quickAccount(const Route& route) {
        const auto reply = fetch(route, "/passport_publish/fastLogon");
        if (!reply) {
            ++unanswered_;
        } else if (reply->value("hret", 1) == 0) {
            ++made_;
            return true;
        } else {
            ++refused_;
            const std::lock_guard locked(lock_);
            refusal_ = reply->value("detail", "");
        }
        return false;
    }
    void addTo(Json& line) {
        line["made"] = made_.load();
        line["refused"] = refused_.load();
        if (unanswered_ > 0) line["unanswered"] = unanswered_.load();
        const std::lock_guard locked(lock_);
        if (!refusal_.empty()) line["refusal"] = refusal_;
    }

private:
    std::atomic<int> made_ = 0, refused_ = 0, unanswered_ = 0;
    std::mutex lock_;
    std::string refusal_;
};

/// One quick account asked from each address of a network: how many were made and refused, and how long it took.
Json accountsOfANetwork(const std::string& server, const std::function<std::string(int)>& addressOf) {
    Asked asked;
    std::atomic<int> next = 0;
    const auto start = Clock::now();
    {
        std::vector<std::jthread> clients;
        for (int client = 0; client < kNetworkClients; ++client) {
            clients.emplace_back([&] {
                for (int address; (address = next++) < kNetworkAddresses;)
                    asked.quickAccount({server, addressOf(address)});
            });
        }
    }
    Json line;
    asked.addTo(line);
    line["seconds"] = rounded(millisecondsSince(start) / 1000);
    return line;
}

}  // namespace

Json benchmarkAccounts(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path(), {.limitsAccounts = true});
    Asked asked;
    for (int account = 0; account < kQuickAccounts; ++account) asked.quickAccount({server.address(), kAttackerAddress});
    Json line{{"asked", kQuickAccounts}};
    asked.addTo(line);
    line["other_address_made"] = Asked().quickAccount({server.address(), kPlayerAddress});
    return line;
}

Json benchmarkNetworkAccounts(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path(), {.limitsAccounts = true, .bindAddress = "::"});
    const std::string port = server.address().substr(server.address().rfind(':') + 1);
    const std::string overIpv4 = "127.0.0.1:" + port, overIpv6 = "[::1]:" + port;
    Json line{{"addresses", kNetworkAddresses}};
    line["ipv4"] = accountsOfANetwork(overIpv4, [](int n) { return fmt::format("{}.{}", kIpv4Network, 1 + n); });
    const RoutedSite site(kIpv6Site);
    if (site.isRouted()) {
        line["ipv6"] = accountsOfANetwork(overIpv6, [](int n) { return fmt::format("{}:{:x}::1", kIpv6Site, 1 + n); });
    } else {
        std::cerr << "network_accounts: " << kIpv6Site << "::/48 cannot be routed to the loopback here; its IPv6 half "
                  << "is skipped\n";
        line["ipv6_skipped"] = true;
    }
    line["other_network_made"] = Asked().quickAccount({overIpv4, kPlayerAddress});
    return line;
}
