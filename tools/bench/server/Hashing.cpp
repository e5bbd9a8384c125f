#include <atomic>
#include <functional>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kLoadClients = 3;
constexpr auto kQuietTime = std::chrono::seconds(2);
constexpr auto kLoadTime = std::chrono::seconds(5);
constexpr auto kHeartbeatPause = std::chrono::milliseconds(20);
// The server refuses an account's guesses for a while after 5 in a row, without checking them; so that every guess is
// checked, each account gets fewer, and there are enough accounts for a whole load however fast they are checked.
constexpr int kGuessesEach = 4;
constexpr int kGuessedAccounts = 150;
/// Crowds of clients, each from an address of its own: 127.0.0.10, 127.0.0.11, …
constexpr int kCrowds[] = {8, 32};
constexpr int kFirstCrowdAddress = 10;
constexpr int kCrowdGuessedAccounts = 400;

/// Tells whether there was work left, and did it.
using Step = std::function<bool(int client, int round)>;

struct Sample {
    Latencies heartbeats;
    int errors = 0;
    int steps = 0;
};

/// The player's heartbeats, one after another with a pause, while the clients take steps.
Sample heartbeatsDuring(const Route& player, const Account& account, int clients, const Step& step,
                        std::chrono::seconds duration) {
    std::atomic<bool> stop = false;
    std::atomic<int> steps = 0;
    Sample sample;
    {
        std::vector<std::jthread> loaders;
        for (int client = 0; client < clients; ++client) {
            loaders.emplace_back([&, client] {
                for (int round = 0; !stop && step(client, round); ++round) ++steps;
            });
        }
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            if (const auto milliseconds = timedCall(player, account, "attack.refresh")) {
                sample.heartbeats.add(*milliseconds);
            } else {
                ++sample.errors;
            }
            std::this_thread::sleep_for(kHeartbeatPause);
        }
        stop = true;
    }
    sample.steps = steps;
    return sample;
}

std::string guessedName(int number) { return "guessed" + std::to_string(number); }

/// Made by a server run of their own, so that the one measured has checked none of their passwords.
void makeGuessedAccounts(const std::string& program, const std::string& dataFolder, int accounts, int makers) {
    const ServerProcess server(program, dataFolder);
    std::atomic<int> refused = 0;
    {
        std::vector<std::jthread> threads;
        for (int client = 0; client < makers; ++client) {
            threads.emplace_back([&, client] {
                for (int number = client; number < accounts; number += makers) {
                    const std::string name = guessedName(number);
                    const auto reply = fetch(server.address(),
                                             "/passport_publish/register.sa?user=" + name + "&password=right" + name);
                    if (!reply || reply->value("hret", 1) != 0) ++refused;
                }
            });
        }
    }
    if (refused > 0) throw std::runtime_error(std::to_string(refused) + " accounts to guess at were refused");
}

void addFigures(Json& line, const std::string& load, const Sample& sample, const std::string& stepsName) {
    line[load + "_p50_ms"] = rounded(sample.heartbeats.percentile(50));
    line[load + "_p90_ms"] = rounded(sample.heartbeats.percentile(90));
    line[load + "_max_ms"] = rounded(sample.heartbeats.slowest());
    line[load + "_heartbeats"] = sample.heartbeats.count();
    if (sample.errors > 0) line[load + "_errors"] = sample.errors;
    if (!stepsName.empty()) line[stepsName] = sample.steps;
}

}  // namespace

Json benchmarkHashing(const std::string& program) {
    const Folder folder;
    makeGuessedAccounts(program, folder.path(), kGuessedAccounts, kLoadClients);
    const ServerProcess server(program, folder.path());
    const std::string& address = server.address();
    const Account player = quickAccount(address);
    if (!timedCall(address, player, "attack.refresh")) throw std::runtime_error("the heartbeat is refused");

    const Step quickAccounts = [&](int, int) { return fetch(address, "/passport_publish/fastLogon").has_value(); };
    const Step wrongPasswords = [&](int client, int round) {
        const int number = client + kLoadClients * (round / kGuessesEach);
        if (number >= kGuessedAccounts) return false;
        fetch(address,
              "/passport_publish/login.sa?user=" + guessedName(number) + "&password=wrong" + std::to_string(round));
        return true;
    };

    Json line;
    addFigures(line, "quiet", heartbeatsDuring(address, player, 0, quickAccounts, kQuietTime), "");
    addFigures(line, "quick_accounts", heartbeatsDuring(address, player, kLoadClients, quickAccounts, kLoadTime),
               "accounts_made");
    addFigures(line, "wrong_passwords", heartbeatsDuring(address, player, kLoadClients, wrongPasswords, kLoadTime),
               "passwords_tried");
    return line;
}

Json benchmarkHashingCrowd(const std::string& program) {
    const Folder folder;
    makeGuessedAccounts(program, folder.path(), kCrowdGuessedAccounts, kCrowds[0]);
    const ServerProcess server(program, folder.path());
    const Route player(server.address(), kPlayerAddress);
    const Account account = quickAccount(player);
    if (!timedCall(player, account, "attack.refresh")) throw std::runtime_error("the heartbeat is refused");

    // Shared by both crowds, so that the larger one guesses at accounts that the smaller left alone.
    std::atomic<int> nextGuessed = 0;
    Json line;
    for (const int clients : kCrowds) {
        const auto from = [&](int client) {
            return Route(server.address(), loopbackAddress(kFirstCrowdAddress + client));
        };
        const Step quickAccounts = [&](int client, int) {
            return fetch(from(client), "/passport_publish/fastLogon").has_value();
        };
        std::vector<int> guessed(clients);
        const Step wrongPasswords = [&](int client, int round) {
            if (round % kGuessesEach == 0) guessed[client] = nextGuessed++;
            if (guessed[client] >= kCrowdGuessedAccounts) return false;
            fetch(from(client), loginTarget(guessedName(guessed[client]), "wrong" + std::to_string(round)));
            return true;
        };
        const std::string crowd = std::to_string(clients);
        addFigures(line, "quick_accounts_" + crowd,
                   heartbeatsDuring(player, account, clients, quickAccounts, kLoadTime), "accounts_asked_" + crowd);
        addFigures(line, "wrong_passwords_" + crowd,
                   heartbeatsDuring(player, account, clients, wrongPasswords, kLoadTime), "passwords_tried_" + crowd);
    }
    line["guessed_accounts"] = std::min<int>(nextGuessed, kCrowdGuessedAccounts);
    line["guessed_accounts_ran_out"] = nextGuessed >= kCrowdGuessedAccounts;
    return line;
}
