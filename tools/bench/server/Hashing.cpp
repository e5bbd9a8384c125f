#include <fmt/core.h>

#include <atomic>
#include <functional>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kLoadClients = 3;
constexpr auto kQuietTime = std::chrono::seconds(2);
constexpr auto kLoadTime = std::chrono::seconds(5);
// The server refuses an account's guesses for a while after 5 in a row, without checking them; so that every guess is
// checked, each account gets fewer, and there are enough accounts for a whole load however fast they are checked.
constexpr int kGuessesEach = 4;
constexpr int kGuessedAccounts = 150;
/// Crowds of clients, each from an address of its own: 127.0.0.10, 127.0.0.11, …
constexpr int kCrowds[] = {8, 32};
constexpr int kFirstCrowdAddress = 10;
constexpr int kCrowdGuessedAccounts = 400;
/// One attacker, all his connections from one address, and a player from another, who makes quick accounts and logs in
/// to accounts that this run of the server has not yet checked.
constexpr int kAttackerConnections = 64;
constexpr int kShareGuessedAccounts = 300;
constexpr int kPlayerRounds = 5;
constexpr int kQuickAccountsEachRound = 2;
/// For the attack to fill what it may of the hashing before the player begins.
constexpr auto kAttackHead = std::chrono::seconds(1);
/// Networks of strangers guessing at passwords, one address in each, 127.0.N.1, none in the player's 127.0.0.0/24,
/// each with so many connections at once and so many tries an account before the next.
constexpr int kGuessingNetworks[] = {16, 1};
constexpr int kConnectionsOfANetwork = 12;
constexpr int kTriesEachAccount = 5;
constexpr int kNetworkGuessedAccounts = 400;
constexpr int kFirstLogins = 15;
/// The same from 16 networks alone, with accounts enough that none of their connections runs out while the player logs
/// in.
constexpr int kNewcomerNetworks = 16;
constexpr int kNewcomerGuessedAccounts = 600;
/// Connections of one attacker guessing at the password of a running game.
constexpr int kGuessingConnections = 8;
/// As many accounts made at once from one address as it may have hashed.
constexpr int kMostOfOneAddressMaking = 8;
constexpr char kBusy[] = "服务器繁忙，请稍后再试";
/// A stranger on another /24 tries wrong passwords of the player's account at login, each as soon as the wait that he
/// was told is over, while the player, whose game has played from his own address, logs in again and again.
constexpr char kOwnerName[] = "owner", kOwnerPassword[] = "owner123";
constexpr char kStrangerAddress[] = "127.0.7.1";
constexpr auto kOwnerTime = std::chrono::seconds(30);
constexpr int kOwnerLogins = 60;

std::string guessedName(int number) { return "guessed" + std::to_string(number); }

std::string rightPassword(int number) { return "right" + guessedName(number); }

/// Made by a server run of their own, so that the one measured has checked none of their passwords; by number.
std::vector<Account> makeGuessedAccounts(const std::string& program, const std::string& dataFolder, int accounts,
                                         int makers) {
    const ServerProcess server(program, dataFolder);
    std::atomic<int> refused = 0;
    std::vector<Account> made(accounts);
    {
        std::vector<std::jthread> threads;
        for (int client = 0; client < makers; ++client) {
            threads.emplace_back([&, client] {
                for (int number = client; number < accounts; number += makers) {
                    const std::string name = guessedName(number);
                    const auto reply = fetch(server.address(), "/passport_publish/register.sa?user=" + name +
                                                                   "&password=" + rightPassword(number));
                    if (!reply || reply->value("hret", 1) != 0) {
                        ++refused;
                    } else {
                        made[number] = {reply->at("passport"), rightPassword(number), reply->at("md5")};
                    }
                }
            });
        }
    }
    if (refused > 0) throw std::runtime_error(std::to_string(refused) + " accounts to guess at were refused");
    return made;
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

namespace {

/// How the player's quick accounts and logins went.
struct Outcome {
    Latencies answered;
    int succeeded = 0;
    int busy = 0;
    /// For another reason, or never answered.
    int refused = 0;

    void note(const Route& route, const std::string& target) {
        const auto start = Clock::now();
        const std::optional<Json> reply = fetch(route, target);
        if (reply) answered.add(millisecondsSince(start));
        if (reply && reply->value("hret", 1) == 0) {
            ++succeeded;
        } else if (reply && reply->value("detail", "") == kBusy) {
            ++busy;
        } else {
            ++refused;
        }
    }
};

}  // namespace

Json benchmarkHashShare(const std::string& program) {
    const Folder folder;
    // The guessed accounts, then the one whose md5 the attacker has, then those that the player logs in to.
    const int victim = kShareGuessedAccounts;
    const int firstOfPlayer = victim + 1;
    const std::vector<Account> accounts =
        makeGuessedAccounts(program, folder.path(), firstOfPlayer + 2 * kPlayerRounds, kCrowds[0]);
    const ServerProcess server(program, folder.path());
    const Route player(server.address(), kPlayerAddress);
    const Route attacker(server.address(), kAttackerAddress);

    /// Tells whether the attacker's connection has more to send, and sends it.
    using Attack = std::function<bool(int connection, int round)>;
    const Attack gameGuesses = [&](int connection, int round) {
        Account guess = accounts[victim];
        guess.password = "wrong" + std::to_string(connection) + "x" + std::to_string(round);
        fetch(attacker, gameTarget(guess, "attack.refresh"));
        return true;
    };
    // Each connection has accounts of its own and tries a few wrong passwords on each, so that none is made to wait;
    // a try turned away as busy is no guess, and is made again.
    std::vector<int> guessedOf(kAttackerConnections), triesOf(kAttackerConnections);
    for (int connection = 0; connection < kAttackerConnections; ++connection) guessedOf[connection] = connection;
    const Attack loginGuesses = [&](int connection, int round) {
        int& guessed = guessedOf[connection];
        if (guessed >= kShareGuessedAccounts) return false;
        const auto reply = fetch(attacker, loginTarget(guessedName(guessed), "wrong" + std::to_string(round)));
        if (reply && reply->value("detail", "") != kBusy && ++triesOf[connection] == kGuessesEach) {
            triesOf[connection] = 0;
            guessed += kAttackerConnections;
        }
        return true;
    };
    const std::pair<const char*, const Attack*> attacks[] = {
        {"game_guesses", &gameGuesses},
        {"login_guesses", &loginGuesses},
    };

    Json line;
    int nextOfPlayer = firstOfPlayer;
    for (const auto& [name, attack] : attacks) {
        std::atomic<bool> stop = false;
        std::atomic<int> sent = 0, connectionsDone = 0;
        Outcome outcome;
        {
            std::vector<std::jthread> connections;
            for (int connection = 0; connection < kAttackerConnections; ++connection) {
                connections.emplace_back([&, connection] {
                    for (int round = 0; !stop && (*attack)(connection, round); ++round) ++sent;
                    ++connectionsDone;
                });
            }
            std::this_thread::sleep_for(kAttackHead);
            for (int round = 0; round < kPlayerRounds; ++round) {
                for (int quick = 0; quick < kQuickAccountsEachRound; ++quick)
                    outcome.note(player, "/passport_publish/fastLogon");
                outcome.note(player, loginTarget(guessedName(nextOfPlayer), rightPassword(nextOfPlayer)));
                ++nextOfPlayer;
            }
            // Those that ran out of accounts to guess at before the player was done.
            line[std::string(name) + "_attacker_connections_ended"] = connectionsDone.load();
            stop = true;
        }
        const std::string prefix = std::string(name) + "_player_";
        line[prefix + "succeeded"] = outcome.succeeded;
        line[prefix + "busy"] = outcome.busy;
        line[prefix + "refused"] = outcome.refused;
        line[prefix + "p50_ms"] = rounded(outcome.answered.percentile(50));
        line[prefix + "max_ms"] = rounded(outcome.answered.slowest());
        line[std::string(name) + "_attacker_requests"] = sent.load();
    }
    return line;
}

namespace {

/// Strangers of that many networks, one address in each (127.0.N.1), try wrong passwords at login on 12 connections
/// each, 5 on each of the accounts numbered below `guessedAccounts` and then the next; a second after they begin, the
/// player logs in 15 times, one after another, each time to the next of his accounts for the first time since the
/// start. The figures go into the line, each name after the prefix.
void guessWhileFirstLogins(const ServerProcess& server, int networks, int guessedAccounts,
                           std::atomic<int>& nextGuessed, int& nextOfPlayer, const std::string& prefix, Json& line) {
    const Route player(server.address(), kPlayerAddress);
    std::atomic<bool> stop = false;
    std::atomic<int> tried = 0, busy = 0, ranOut = 0;
    Outcome outcome;
    {
        std::vector<std::jthread> connections;
        for (int network = 0; network < networks; ++network) {
            const Route from(server.address(), loopbackAddress(256 * (network + 1) + 1));
            for (int connection = 0; connection < kConnectionsOfANetwork; ++connection) {
                connections.emplace_back([&, from, connection] {
                    // A try turned away as busy is no guess, and is made again.
                    int guessed = nextGuessed++, tries = 0;
                    for (int round = 0; !stop; ++round) {
                        if (guessed >= guessedAccounts) {
                            ++ranOut;
                            return;
                        }
                        const auto reply = fetch(
                            from, loginTarget(guessedName(guessed), fmt::format("wrong{}x{}", connection, round)));
                        if (reply && reply->value("detail", "") == kBusy) {
                            ++busy;
                            continue;
                        }
                        ++tried;
                        if (++tries == kTriesEachAccount) {
                            tries = 0;
                            guessed = nextGuessed++;
                        }
                    }
                });
            }
        }
        std::this_thread::sleep_for(kAttackHead);
        for (int login = 0; login < kFirstLogins; ++login, ++nextOfPlayer)
            outcome.note(player, loginTarget(guessedName(nextOfPlayer), rightPassword(nextOfPlayer)));
        stop = true;
    }
    line[prefix + "player_served"] = outcome.succeeded;
    line[prefix + "player_busy"] = outcome.busy;
    line[prefix + "player_refused"] = outcome.refused;
    line[prefix + "player_min_ms"] = rounded(outcome.answered.percentile(0));
    line[prefix + "player_p50_ms"] = rounded(outcome.answered.percentile(50));
    line[prefix + "player_p90_ms"] = rounded(outcome.answered.percentile(90));
    line[prefix + "player_max_ms"] = rounded(outcome.answered.slowest());
    line[prefix + "guesses_tried"] = tried.load();
    line[prefix + "guesses_busy"] = busy.load();
    // Connections that ran out of accounts to guess at before the player was done: the figures are then too kind.
    if (ranOut > 0) line[prefix + "connections_out_of_accounts"] = ranOut.load();
}

}  // namespace

Json benchmarkHashNetworks(const std::string& program) {
    const Folder folder;
    // The accounts guessed at, then the player's, each logged in to once.
    constexpr int kRuns = std::size(kGuessingNetworks);
    makeGuessedAccounts(program, folder.path(), kNetworkGuessedAccounts + kRuns * kFirstLogins,
                        kMostOfOneAddressMaking);
    const ServerProcess server(program, folder.path());
    std::atomic<int> nextGuessed = 0;
    int nextOfPlayer = kNetworkGuessedAccounts;
    Json line;
    for (const int networks : kGuessingNetworks) {
        guessWhileFirstLogins(server, networks, kNetworkGuessedAccounts, nextGuessed, nextOfPlayer,
                              fmt::format("networks_{}_", networks), line);
    }
    return line;
}

Json benchmarkHashNewcomers(const std::string& program) {
    const Folder folder;
    makeGuessedAccounts(program, folder.path(), kNewcomerGuessedAccounts + kFirstLogins, kMostOfOneAddressMaking);
    const ServerProcess server(program, folder.path());
    std::atomic<int> nextGuessed = 0;
    int nextOfPlayer = kNewcomerGuessedAccounts;
    Json line;
    guessWhileFirstLogins(server, kNewcomerNetworks, kNewcomerGuessedAccounts, nextGuessed, nextOfPlayer, "", line);
    return line;
}

Json benchmarkRememberedGuesses(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const Route player(server.address(), kPlayerAddress);
    const Route attacker(server.address(), kAttackerAddress);
    const Account account = quickAccount(player);
    if (!timedCall(player, account, "attack.refresh")) throw std::runtime_error("the player's game does not play");

    std::atomic<int> toldWrong = 0, toWait = 0;
    const Step guess = [&](int connection, int round) {
        Account guessed = account;
        guessed.password = "wrong" + std::to_string(connection) + "x" + std::to_string(round);
        const auto reply = fetch(attacker, gameTarget(guessed, "attack.refresh"));
        // A password told wrong is answered as foreign credentials; one made to wait is the game's refusal.
        ++(reply ? toWait : toldWrong);
        return true;
    };
    const Sample sample = heartbeatsDuring(player, account, kGuessingConnections, guess, kLoadTime);
    Json line;
    addFigures(line, "guesses", sample, "");
    line["guesses_told_wrong"] = toldWrong.load();
    line["guesses_made_to_wait"] = toWait.load();
    return line;
}

Json benchmarkOwnerLogins(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const Route player(server.address(), kPlayerAddress), stranger(server.address(), kStrangerAddress);
    const auto registered =
        fetch(player, "/passport_publish/register.sa?user=" + std::string(kOwnerName) + "&password=" + kOwnerPassword);
    if (!registered || registered->value("hret", 1) != 0) throw std::runtime_error("the player's account is refused");
    const Account account = logIn(player, kOwnerName, kOwnerPassword);
    if (!timedCall(player, account, "attack.refresh")) throw std::runtime_error("the player's game does not play");

    int toldWrong = 0, toWait = 0, otherwise = 0;
    Latencies taken;
    int refused = 0;
    std::string refusal;
    const auto start = Clock::now();
    {
        std::jthread guessing([&] {
            for (int guess = 0; Clock::now() < start + kOwnerTime; ++guess) {
                const std::string detail = fetch(stranger, loginTarget(kOwnerName, "wrong" + std::to_string(guess)))
                                               .value_or(Json())
                                               .value("detail", "");
                int seconds = 0;
                if (std::sscanf(detail.c_str(), "尝试次数过多,还需等待%d秒", &seconds) == 1) {
                    ++toWait;
                    std::this_thread::sleep_for(std::chrono::seconds(seconds));
                } else {
                    ++(detail == "账号或密码错误" ? toldWrong : otherwise);
                }
            }
        });
        for (int login = 0; login < kOwnerLogins; ++login) {
            std::this_thread::sleep_until(start + kOwnerTime * login / kOwnerLogins);
            const auto sent = Clock::now();
            const Json reply = fetch(player, loginTarget(kOwnerName, kOwnerPassword)).value_or(Json());
            if (reply.value("hret", 1) == 0) {
                taken.add(millisecondsSince(sent));
            } else {
                ++refused;
                refusal = reply.value("detail", "unanswered");
            }
        }
    }
    Json line{{"stranger_told_wrong", toldWrong}, {"stranger_made_to_wait", toWait}};
    if (otherwise > 0) line["stranger_otherwise"] = otherwise;
    line["owner_logins"] = kOwnerLogins;
    line["owner_taken"] = taken.count();
    line["owner_refused"] = refused;
    if (!refusal.empty()) line["owner_refusal"] = refusal;
    line["owner_taken_p90_ms"] = rounded(taken.percentile(90));
    return line;
}
