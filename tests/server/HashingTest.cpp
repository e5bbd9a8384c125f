#include <gmock/gmock.h>

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <set>

#include "HeldHashes.h"
#include "ServerTest.h"
#include "admission/HashPool.h"
#include "common/Refusal.h"
#include "game/Game.h"
#include "server-allocations/FailingNew.h"

using server::Passport;

namespace {

constexpr char kBusy[] = "服务器繁忙，请稍后再试";
constexpr int kMostWaiting = 64;
/// Of those, what one address may hold.
constexpr int kMostOfOneAddress = 8;
/// New accounts an address may make in an hour, a few more than wait here at once.
constexpr int kPerHour = kMostWaiting + 3;

/// The replies to requests sent straight to the game, in the order they came, from whichever thread.
class Replies {
public:
    server::Game::ServiceReply forService() {
        return [this](std::string body) { add(Json::parse(body)); };
    }
    server::Game::GameReply forGame() {
        return [this](std::optional<std::string> body) { add(body ? Json::parse(*body) : Json()); };
    }

    std::size_t count() {
        const std::lock_guard lock(lock_);
        return all_.size();
    }
    /// Waits a few seconds at most.
    std::vector<Json> awaitAll(std::size_t count) {
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return all_.size() >= count; });
        return all_;
    }

private:
    void add(Json reply) {
        const std::lock_guard lock(lock_);
        all_.push_back(std::move(reply));
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Json> all_;
};

/// The game without its fronts, so that more requests can wait for their hashes than a front has threads.
class Hashing : public testing::Test {
protected:
    Hashing() {
        std::string path = testing::TempDir() + "vantrel-hashing-XXXXXX";
        folder_ = mkdtemp(path.data());
        start();
    }
    ~Hashing() override {
        held_.letGo();
        game_.reset();
        std::filesystem::remove_all(folder_);
    }

    void start() {
        game_.reset();
        game_ = std::make_unique<server::Game>(server::Options{.dataFolder = folder_,
                                                               .configFolder = SOURCE_FOLDER "/server/data",
                                                               .clock = [this] { return now_.load(); },
                                                               .seed = 1,
                                                               .cheapPasswords = true,
                                                               .beforeHash = held_.hook(),
                                                               .accountsPerHour = kPerHour});
    }
    void ask(Passport::Service service, const std::string& query = "") { ask(service, query, replies_); }
    void ask(Passport::Service service, const std::string& query, Replies& replies,
             const std::string& from = "127.0.0.1") {
        game_->answer(service, server::Parameters(query), server::ClientKey::of(from), replies.forService());
    }
    /// A game request on the account made by a quick account's reply, with that password.
    void play(const Json& account, const std::string& password, Replies& replies,
              const std::string& from = "127.0.0.1") {
        const std::string query = gameQuery({account["passport"], "", password, account["md5"]}, "attack.refresh");
        game_->answer(server::Parameters(query.substr(query.find('?') + 1)), server::ClientKey::of(from),
                      replies.forGame());
    }

    /// Lets the held hashes go and ends the game, so that no answer comes to a test's replies once they are gone:
    /// declared after them, it goes first, also when a test ends early.
    struct EndsGame {
        Hashing& test;
        ~EndsGame() {
            test.held_.letGo();
            test.game_.reset();
        }
    };

    std::atomic<std::int64_t> now_ = 1'800'000'000;
    std::string folder_;
    HeldHashes held_;
    Replies replies_;
    std::unique_ptr<server::Game> game_;
};

bool isBusy(const Json& reply) { return reply == Json{{"hret", 1}, {"detail", kBusy}}; }

TEST_F(Hashing, HashesWaitOnAPoolOfTheirOwnAndBeyond64TheServerIsBusy) {
    // An account whose password the restarted game has not seen pass.
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    start();

    held_.hold();
    const int before = held_.arrived();
    for (int request = 0; request < kMostWaiting; ++request) {
        // One from each of 64 networks: none holds more than a newcomer's would, so none gives way.
        ask(&Passport::quickAccount, "", replies_, fmt::format("127.0.{}.1", 10 + request));
    }
    ASSERT_EQ(replies_.count(), 0u) << "each answer() waited for its hash";
    const int threads = server::HashPool::defaultThreads();
    EXPECT_EQ(held_.awaitArrivals(before + threads) - before, threads);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(held_.arrived() - before, threads);

    const std::string user = account["passport"], password = account["password"];
    const std::pair<Passport::Service, std::string> more[] = {
        {&Passport::quickAccount, ""},
        {&Passport::signUp, "user=anna&password=secret1"},
        {&Passport::logIn, "user=" + user + "&password=" + password},
    };
    for (const auto& [service, query] : more) {
        Replies refused;
        ask(service, query, refused);
        ASSERT_EQ(refused.count(), 1u) << query;
        EXPECT_TRUE(isBusy(refused.awaitAll(1).at(0))) << query << refused.awaitAll(1).at(0);
    }
    // A game request whose password only the slow hash can tell is refused as game requests are.
    Replies played;
    play(account, password, played);
    ASSERT_EQ(played.count(), 1u);
    const Json refusal = played.awaitAll(1).at(0);
    EXPECT_EQ(refusal["return_code"], server::kRefused);
    EXPECT_EQ(refusal["data"]["msg"], kBusy) << refusal;

    held_.letGo();
    std::set<std::string> names;
    for (const Json& reply : replies_.awaitAll(kMostWaiting)) {
        EXPECT_EQ(reply["hret"], 0) << reply;
        names.insert(reply.value("passport", ""));
    }
    EXPECT_EQ(names.size(), std::size_t{kMostWaiting});
    // Those turned away have given back their places among their address's new accounts: it has made none since the
    // start.
    std::vector<Json> last;
    for (int more = 0; more <= kPerHour; ++more) {
        Replies next;
        ask(&Passport::quickAccount, "", next);
        last.push_back(next.awaitAll(1).at(0));
    }
    EXPECT_EQ(std::ranges::count_if(last, [](const Json& reply) { return reply["hret"] == 0; }), kPerHour);
    EXPECT_EQ(std::ranges::count(last, Json{{"hret", 1}, {"detail", "这个地址新建的账号太多了，请稍后再试"}}), 1);
}

TEST_F(Hashing, AGameThatStopsAnswersEveryRequestThatWaitsForItsHashOnce) {
    held_.hold();
    constexpr std::size_t kWaiting = 20;
    for (std::size_t request = 0; request < kWaiting; ++request) ask(&Passport::quickAccount);
    held_.awaitArrivals(2);
    std::thread letGo([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held_.letGo();
    });
    game_.reset();
    const std::vector<Json> replies = replies_.awaitAll(0);
    letGo.join();
    EXPECT_EQ(replies.size(), kWaiting);
    // Those under way finish; those that wait are turned away, as they would be by a busy server.
    EXPECT_GE(std::ranges::count_if(replies, [](const Json& reply) { return reply["hret"] == 0; }), 2);
    for (const Json& reply : replies) EXPECT_TRUE(reply["hret"] == 0 || isBusy(reply)) << reply;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(replies_.count(), kWaiting);
}

// Whatever it throws, a std::exception or not.
TEST_F(Hashing, AHashThatFailsIsLoggedAndAnsweredAndTheNextOnesGoOn) {
    for (const bool withStdException : {true, false}) {
        Replies replies;
        held_.failNext(withStdException);
        testing::internal::CaptureStderr();
        ask(&Passport::quickAccount, "", replies);
        const std::vector<Json> failed = replies.awaitAll(1);
        const std::string logged = testing::internal::GetCapturedStderr();
        // The other's line is the one of any request that failed, which the log may have written within the second.
        if (withStdException) {
            EXPECT_THAT(logged, testing::HasSubstr("a request failed: the test failed this hash"));
        }
        ASSERT_EQ(failed.size(), 1u) << withStdException;
        EXPECT_TRUE(isBusy(failed[0])) << failed[0];
        ask(&Passport::quickAccount, "", replies);
        EXPECT_EQ(replies.awaitAll(2).at(1)["hret"], 0);
    }
}

// A login turned away because the server is busy was no guess: it must not bring on the wait that wrong passwords do.
TEST_F(Hashing, LoginsTurnedAwayAsBusyAreNoWrongPasswords) {
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    start();
    const std::string login =
        "user=" + account["passport"].get<std::string>() + "&password=" + account["password"].get<std::string>();

    held_.hold();
    for (int request = 0; request < kMostWaiting; ++request) ask(&Passport::quickAccount);
    for (int attempt = 0; attempt < 6; ++attempt) {
        Replies refused;
        ask(&Passport::logIn, login, refused);
        ASSERT_TRUE(isBusy(refused.awaitAll(1).at(0))) << attempt;
    }
    held_.letGo();
    replies_.awaitAll(kMostWaiting);

    Replies loggedIn;
    ask(&Passport::logIn, login, loggedIn);
    EXPECT_EQ(loggedIn.awaitAll(1).at(0),
              Json({{"hret", 0}, {"passport", account["passport"]}, {"md5", account["md5"]}}));
}

// One address, or one IPv6 network, that sends a crowd of requests needing the slow hash holds a few places among
// those that wait and turns away only its own; another player's quick accounts and logins wait their turn.
TEST_F(Hashing, AnAddressCrowdingTheHashesTurnsAwayOnlyItsOwnRequests) {
    // Accounts made before a restart, so that none of their passwords has passed since.
    constexpr int kAccounts = kMostWaiting;
    Replies made;
    for (int account = 0; account < kAccounts; ++account)
        ask(&Passport::quickAccount, "", made, "127.0.1." + std::to_string(account));
    const std::vector<Json> accounts = made.awaitAll(kAccounts);
    ASSERT_EQ(accounts.size(), std::size_t{kAccounts});
    const Json& mine = accounts[0];
    const Json& target = accounts[1];
    const std::string myLogin =
        "user=" + mine["passport"].get<std::string>() + "&password=" + mine["password"].get<std::string>();

    const struct {
        const char* attack;
        /// Sends the attacker's n-th request.
        std::function<void(int, Replies&)> send;
    } attacks[] = {
        {"game requests on one account with its md5 and wrong passwords",
         [&](int n, Replies& replies) { play(target, "guess" + std::to_string(n), replies, "127.0.0.3"); }},
        {"wrong passwords at login, a few on each of many accounts",
         [&](int n, Replies& replies) {
             const Json& account = accounts[1 + n % (kAccounts - 1)];
             ask(&Passport::logIn,
                 "user=" + account["passport"].get<std::string>() + "&password=guess" + std::to_string(n), replies,
                 "127.0.0.3");
         }},
        {"the same from the addresses of one IPv6 network",
         [&](int n, Replies& replies) {
             const Json& account = accounts[1 + n % (kAccounts - 1)];
             ask(&Passport::logIn,
                 "user=" + account["passport"].get<std::string>() + "&password=guess" + std::to_string(n), replies,
                 fmt::format("2001:db8:0:3:{:x}::1", n + 1));
         }},
    };
    for (const auto& [attack, send] : attacks) {
        start();
        held_.hold();
        Replies attacker;
        for (int request = 0; request < kMostWaiting; ++request) send(request, attacker);
        EXPECT_GE(attacker.count(), std::size_t{kMostWaiting - kMostOfOneAddress}) << attack;

        Replies player;
        for (int request = 0; request < kMostOfOneAddress / 2; ++request) {
            ask(&Passport::quickAccount, "", player, "127.0.0.2");
            ask(&Passport::logIn, myLogin, player, "127.0.0.2");
        }
        EXPECT_EQ(player.count(), 0u) << attack << ": " << player.awaitAll(0).at(0);
        held_.letGo();
        for (const Json& reply : player.awaitAll(kMostOfOneAddress)) EXPECT_EQ(reply["hret"], 0) << attack << reply;
        EXPECT_EQ(attacker.awaitAll(kMostWaiting).size(), std::size_t{kMostWaiting}) << attack;
    }
}

// Strangers from a few networks may fill every place, but no more than their share: a player from another network
// takes the place of a crowd's newest waiting hash, which is answered busy, and is served in his turn.
TEST_F(Hashing, APlayerFromAnotherNetworkTakesThePlaceOfACrowdsNewestWaitingHash) {
    Replies made;
    ask(&Passport::quickAccount, "", made, "127.0.0.2");
    const Json mine = made.awaitAll(1).at(0);
    start();

    held_.hold();
    constexpr int kNetworks = kMostWaiting / kMostOfOneAddress;
    // By network, in the order sent.
    std::array<std::array<Replies, kMostOfOneAddress>, kNetworks> crowd;
    Replies player;
    const EndsGame ends{*this};
    for (int request = 0; request < kMostOfOneAddress; ++request) {
        for (int network = 0; network < kNetworks; ++network)
            ask(&Passport::quickAccount, "", crowd[network][request], fmt::format("127.0.{}.1", 10 + network));
    }
    const auto answered = [&] {
        std::vector<std::pair<int, int>> all;
        for (int network = 0; network < kNetworks; ++network) {
            for (int request = 0; request < kMostOfOneAddress; ++request)
                if (crowd[network][request].count() > 0) all.emplace_back(network, request);
        }
        return all;
    };
    ASSERT_TRUE(answered().empty()) << "all 64 places are the crowd's";

    ask(&Passport::logIn,
        "user=" + mine["passport"].get<std::string>() + "&password=" + mine["password"].get<std::string>(), player,
        "127.0.0.2");
    EXPECT_EQ(player.count(), 0u) << player.awaitAll(0).at(0);
    const std::vector<std::pair<int, int>> gaveWay = answered();
    ASSERT_EQ(gaveWay.size(), 1u);
    const auto [network, request] = gaveWay[0];
    EXPECT_EQ(request, kMostOfOneAddress - 1) << "the newest of its address";
    EXPECT_TRUE(isBusy(crowd[network][request].awaitAll(1).at(0))) << crowd[network][request].awaitAll(1).at(0);

    held_.letGo();
    EXPECT_EQ(player.awaitAll(1).at(0), Json({{"hret", 0}, {"passport", mine["passport"]}, {"md5", mine["md5"]}}));
    for (int other = 0; other < kNetworks; ++other) {
        for (int sent = 0; sent < kMostOfOneAddress; ++sent) {
            if (other == network && sent == request) continue;
            EXPECT_EQ(crowd[other][sent].awaitAll(1).at(0)["hret"], 0) << other << " " << sent;
        }
    }
}

// A stranger with a whole /24 holds the share of one network, however many addresses he sends from, and a network
// that comes later takes as much from him.
TEST_F(Hashing, ANetworkOfManyAddressesHoldsNoMoreThanAnother) {
    held_.hold();
    constexpr int kAddresses = 254;
    std::array<Replies, kAddresses> many;
    for (int address = 0; address < kAddresses; ++address)
        ask(&Passport::quickAccount, "", many[address], fmt::format("127.0.1.{}", address + 1));
    std::array<Replies, kMostWaiting> later;
    const EndsGame ends{*this};
    for (int request = 0; request < kMostWaiting; ++request) {
        ask(&Passport::quickAccount, "", later[request], fmt::format("127.0.2.{}", 1 + request / kMostOfOneAddress));
    }
    const auto waiting = [](auto& replies) {
        return std::ranges::count_if(replies, [](Replies& sent) { return sent.count() == 0; });
    };
    EXPECT_EQ(waiting(many), kMostWaiting / 2);
    EXPECT_EQ(waiting(later), kMostWaiting / 2);
    for (Replies& sent : later) {
        if (sent.count() > 0) {
            EXPECT_TRUE(isBusy(sent.awaitAll(1).at(0))) << sent.awaitAll(1).at(0);
        }
    }

    held_.letGo();
    const auto served = [](auto& replies) {
        return std::ranges::count_if(replies, [](Replies& sent) { return sent.awaitAll(1).at(0)["hret"] == 0; });
    };
    EXPECT_EQ(served(many), kMostWaiting / 2);
    EXPECT_EQ(served(later), kMostWaiting / 2);
}

// A client sends its next request as soon as an answer comes, and finds the place of the one answered free.
TEST_F(Hashing, AnAnswerGivesBackItsPlaceAmongTheAddresssHashesBeforeItGoesOut) {
    held_.hold();
    Replies answered, next;
    for (int request = 0; request < kMostOfOneAddress; ++request) {
        game_->answer(&Passport::quickAccount, server::Parameters(""), server::ClientKey::of(std::string("127.0.0.5")),
                      [&](std::string body) {
                          answered.forService()(std::move(body));
                          ask(&Passport::quickAccount, "", next, "127.0.0.5");
                      });
    }
    held_.letGo();
    for (const Json& reply : answered.awaitAll(kMostOfOneAddress)) EXPECT_EQ(reply["hret"], 0) << reply;
    for (const Json& reply : next.awaitAll(kMostOfOneAddress)) EXPECT_EQ(reply["hret"], 0) << reply;
}

// The md5 that comes with a game request proves nothing of its password, so a wrong one there is a guess as at a
// login, and while the account has to wait no password of its game requests is hashed.
TEST_F(Hashing, WrongPasswordsOfGameRequestsCountAmongTheAccountsTries) {
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    const std::string password = account["password"];
    start();

    for (int guess = 0; guess < 5; ++guess) {
        Replies played;
        play(account, "guess", played);
        EXPECT_EQ(played.awaitAll(1).at(0), Json()) << "no reply, as to foreign credentials";
    }
    const int hashed = held_.arrived();
    const Json waiting = {{"return_code", server::kRefused}, {"data", {{"msg", "尝试次数过多,还需等待1秒"}}}};
    Replies played;
    play(account, password, played);
    EXPECT_EQ(played.count(), 1u) << "refused at once";
    EXPECT_EQ(played.awaitAll(1).at(0), waiting);
    Replies loggedIn;
    ask(&Passport::logIn, "user=" + account["passport"].get<std::string>() + "&password=" + password, loggedIn);
    EXPECT_EQ(loggedIn.awaitAll(1).at(0), Json({{"hret", 1}, {"detail", "尝试次数过多,还需等待1秒"}}));
    EXPECT_EQ(held_.arrived(), hashed);

    now_ += 1;
    Replies after;
    play(account, password, after);
    EXPECT_EQ(after.awaitAll(1).at(0)["return_code"], 0) << after.awaitAll(1).at(0);
}

// A game that was playing before a restart sends several requests at once, each with the right password. They share
// one hash, take one of the address's places, and none of them counts as a guess.
TEST_F(Hashing, RightPasswordsSentTogetherShareOneHashAndAreAllTaken) {
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    const std::string login =
        "user=" + account["passport"].get<std::string>() + "&password=" + account["password"].get<std::string>();
    constexpr int kTogether = 7;
    const struct {
        const char* sent;
        /// Sends the n-th of those sent together.
        std::function<void(int, Replies&)> send;
    } crowds[] = {{"game requests", [&](int, Replies& replies) { play(account, account["password"], replies); }},
                  {"logins", [&](int, Replies& replies) { ask(&Passport::logIn, login, replies); }},
                  {"both", [&](int n, Replies& replies) {
                       if (n % 2) return ask(&Passport::logIn, login, replies);
                       play(account, account["password"], replies);
                   }}};
    for (const auto& [sent, send] : crowds) {
        start();
        held_.hold();
        const int before = held_.arrived();
        Replies together;
        for (int n = 0; n < kTogether; ++n) send(n, together);
        EXPECT_EQ(together.count(), 0u) << sent << ": " << together.awaitAll(0).at(0);
        // The rest of the address's places are free for its other requests.
        Replies others;
        for (int n = 0; n < kMostOfOneAddress - 1; ++n) ask(&Passport::quickAccount, "", others);
        held_.letGo();
        for (const Json& reply : together.awaitAll(kTogether)) {
            EXPECT_TRUE(reply.value("return_code", -1) == 0 || reply.value("hret", -1) == 0) << sent << reply;
        }
        for (const Json& reply : others.awaitAll(kMostOfOneAddress - 1)) EXPECT_EQ(reply["hret"], 0) << sent << reply;
        EXPECT_EQ(held_.arrived() - before, 1 + kMostOfOneAddress - 1) << sent;
    }
}

// Tries of the same password wait for one hash, so they are answered by whatever ends it: each is told wrong and
// counts, or each is answered as a busy server's when it fails or the game stops before it runs.
TEST_F(Hashing, TriesThatShareAHashAreEachAnsweredByItsEnd) {
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    const std::string user = "user=" + account["passport"].get<std::string>();
    constexpr std::size_t kTogether = 3;
    const Json busy = {{"hret", 1}, {"detail", kBusy}};
    const int threads = server::HashPool::defaultThreads();
    const struct {
        const char* end;
        std::string password;
        Json answer;
        /// Ends the hash, once the tries wait for it behind the hashes that hold every thread.
        std::function<void()> endHash;
    } ends[] = {
        {"failed", account["password"], busy,
         [&] {
             held_.failNext();
             held_.letGo();
         }},
        {"never run", account["password"], busy,
         [&] {
             std::thread letGo([this] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                 held_.letGo();
             });
             game_.reset();
             letGo.join();
         }},
        // Last, as what follows goes on with its count.
        {"wrong", "guess", {{"hret", 1}, {"detail", "账号或密码错误"}}, [&] { held_.letGo(); }},
    };
    for (const auto& [end, password, answer, endHash] : ends) {
        start();
        held_.hold();
        const int before = held_.arrived();
        Replies holding, together;
        for (int n = 0; n < threads; ++n) ask(&Passport::quickAccount, "", holding, "127.0.0.6");
        held_.awaitArrivals(before + threads);
        for (std::size_t n = 0; n < kTogether; ++n) ask(&Passport::logIn, user + "&password=" + password, together);
        testing::internal::CaptureStderr();
        endHash();
        const std::vector<Json> replies = together.awaitAll(kTogether);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(replies, std::vector<Json>(kTogether, answer)) << end;
        holding.awaitAll(threads);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(together.count(), kTogether) << end << ": each is answered once";
        EXPECT_LE(held_.arrived() - before, threads + 1) << end;
    }

    // Two more of the same wrong password make five in a row, and the account has to wait.
    for (int n = 0; n < 2; ++n) ask(&Passport::logIn, user + "&password=guess", replies_);
    replies_.awaitAll(2);
    Replies waiting;
    ask(&Passport::logIn, user + "&password=" + account["password"].get<std::string>(), waiting);
    EXPECT_EQ(waiting.awaitAll(1).at(0), Json({{"hret", 1}, {"detail", "尝试次数过多,还需等待1秒"}}));
}

// Wrong passwords count only once they are found wrong, but those still being hashed may all be: different ones sent
// together, from however many networks, get no more checks than the free tries, and past them one at a time, as if
// each had been counted when it came. The rest are refused at once with the wait that those under way would bring.
TEST_F(Hashing, DifferentWrongPasswordsSentTogetherGetNoMoreChecksThanTheFreeTries) {
    Replies made;
    ask(&Passport::quickAccount, "", made);
    const Json account = made.awaitAll(1).at(0);
    const std::string user = "user=" + account["passport"].get<std::string>();
    start();
    constexpr int kFreeTries = 5;
    const auto waitOf = [](int seconds) {
        return Json({{"hret", 1}, {"detail", fmt::format("尝试次数过多,还需等待{}秒", seconds)}});
    };
    // Sends that many different wrong passwords at once from as many networks, and gives how many were hashed.
    int sent = 0;
    const auto guessTogether = [&](int guesses, int hashed, int refusedWith) {
        held_.hold();
        const int before = held_.arrived();
        Replies replies;
        for (int n = 0; n < guesses; ++n, ++sent) {
            ask(&Passport::logIn, user + "&password=guess" + std::to_string(sent), replies,
                fmt::format("127.0.{}.{}", 10 + n % 16, 1 + n / 16));
        }
        const std::vector<Json> atOnce = replies.awaitAll(0);
        EXPECT_EQ(atOnce.size(), std::size_t(guesses - hashed));
        for (const Json& reply : atOnce) EXPECT_EQ(reply, waitOf(refusedWith));
        held_.letGo();
        for (const Json& reply : replies.awaitAll(guesses))
            EXPECT_TRUE(reply == waitOf(refusedWith) || reply["detail"] == "账号或密码错误") << reply;
        EXPECT_EQ(held_.arrived() - before, hashed);
    };
    guessTogether(64, kFreeTries, 1);
    Replies waiting;
    ask(&Passport::logIn, user + "&password=" + account["password"].get<std::string>(), waiting, "127.0.0.7");
    EXPECT_EQ(waiting.awaitAll(1).at(0), waitOf(1)) << "five in a row";

    now_ += 1;
    guessTogether(8, 1, 2);
    now_ += 2;
    Replies loggedIn;
    ask(&Passport::logIn, user + "&password=" + account["password"].get<std::string>(), loggedIn, "127.0.0.7");
    EXPECT_EQ(loggedIn.awaitAll(1).at(0)["hret"], 0) << loggedIn.awaitAll(1).at(0);
}

// What keeps a hash from being handed on at all, as a want of memory, is the answer of each try that waits for it;
// else the next try of the same password would wait for a hash that never comes, and so would every one after it.
TEST(Passport, ATryWhoseHashCannotBeHandedOnIsAnsweredAndTheNextHashesAfresh) {
    const server::ProvenAddresses proven;
    Passport passport(server::Options{.cheapPasswords = true}, proven);
    int failures = 1;
    std::vector<std::string> answers;
    const Passport::Steps steps{
        .later =
            [&](const auto&, const std::function<void()>& work) {
                if (failures-- > 0) throw std::bad_alloc();
                work();
            },
        .here =
            [&](const std::function<void()>& work) {
                try {
                    work();
                } catch (const std::bad_alloc&) {
                    answers.emplace_back("failed");
                }
            },
    };
    const auto checked = [&](bool isRight) { answers.emplace_back(isRight ? "right" : "wrong"); };
    // No hash that verifies: the second is told wrong once it is checked.
    EXPECT_NO_THROW(passport.tryPassword(steps, {"player@x"}, "no hash", "secret", checked));
    EXPECT_NO_THROW(passport.tryPassword(steps, {"player@x"}, "no hash", "secret", checked));
    EXPECT_EQ(answers, (std::vector<std::string>{"failed", "wrong"}));
}

// A wrong password counts as its hash ends, before the hash stops counting as one under way: a try that comes between
// the two, here as the fifth of five wrong ones is answered, would find neither and pass the free tries.
TEST(Passport, AHashToldWrongCountsBeforeItIsNoLongerUnderWay) {
    const server::ProvenAddresses proven;
    Passport passport(server::Options{.cheapPasswords = true}, proven);
    std::vector<std::string> answers;
    const auto checked = [&](bool isRight) { answers.emplace_back(isRight ? "right" : "wrong"); };
    std::function<void()> between;
    const Passport::Steps steps{
        .later = [](const auto&, const std::function<void()>& work) { work(); },
        .here =
            [&](const std::function<void()>& work) {
                if (between) std::exchange(between, nullptr)();
                work();
            },
    };
    const auto guess = [&](int n) {
        try {
            // No hash that verifies: each is told wrong once it is checked.
            passport.tryPassword(steps, {"player@x"}, "no hash", "guess" + std::to_string(n), checked);
        } catch (const server::Refusal& refusal) {
            answers.emplace_back(refusal.what());
        }
    };
    for (int n = 0; n < 4; ++n) guess(n);
    between = [&] { guess(5); };
    guess(4);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"wrong", "wrong", "wrong", "wrong", "尝试次数过多,还需等待1秒", "wrong"}));
}

server::ClientKey key(const char* address) { return server::ClientKey::of(std::string(address)); }

/// Work on a pool that records the order in which it ran, the first so many held under way until let go.
class PoolWork {
public:
    explicit PoolWork(server::HashPool& pool) : pool_(pool), goOn_(letGo_.get_future().share()) {
        // So that recording what ran allocates nothing on the pool's threads, which a test may make fail.
        ran_.reserve(64);
        dropped_.reserve(64);
    }
    /// Stops the pool, so that no work of this is left running.
    ~PoolWork() {
        letGo();
        pool_.stop();
    }

    /// Submits work named `name` of that client; held under way when `holds`, until let go. `then` runs as the work
    /// does.
    bool submit(const std::string& address, std::string name, bool holds = false, std::function<void()> then = {}) {
        return pool_.submit(
            key(address.c_str()),
            [this, name, holds, then = std::move(then)] {
                record(ran_, name);
                if (then) then();
                if (holds) goOn_.wait();
            },
            [this, name] { record(dropped_, name); });
    }
    /// Waits until that many have run, or a few seconds.
    bool awaitRan(std::size_t count) {
        std::unique_lock held(lock_);
        return changed_.wait_for(held, std::chrono::seconds(5), [&] { return ran_.size() >= count; });
    }
    void letGo() {
        if (!isLetGo_.exchange(true)) letGo_.set_value();
    }
    std::vector<std::string> ran() {
        const std::lock_guard held(lock_);
        return ran_;
    }
    std::vector<std::string> dropped() {
        const std::lock_guard held(lock_);
        return dropped_;
    }

private:
    void record(std::vector<std::string>& into, const std::string& name) {
        const std::lock_guard held(lock_);
        into.push_back(name);
        changed_.notify_all();
    }

    server::HashPool& pool_;
    std::promise<void> letGo_;
    const std::shared_future<void> goOn_;
    std::atomic<bool> isLetGo_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> ran_, dropped_;
};

// A client that keeps many hashes waiting is served in turn with the others, not before them all: another who comes
// later waits for one of his, not for all of them.
TEST(HashPool, TakesTheNextHashFromTheClientServedLeast) {
    server::HashPool pool(1, 64, 8);
    PoolWork work(pool);
    ASSERT_TRUE(work.submit("127.0.1.1", "crowd 1", true));
    ASSERT_TRUE(work.awaitRan(1));
    const std::pair<const char*, const char*> more[] = {
        {"127.0.1.1", "crowd 2"},  {"127.0.1.1", "crowd 3"}, {"127.0.1.1", "crowd 4"},
        {"127.0.2.1", "player 1"}, {"127.0.3.1", "other 1"}, {"127.0.2.1", "player 2"},
    };
    for (const auto& [address, name] : more) ASSERT_TRUE(work.submit(address, name));
    work.letGo();
    work.awaitRan(7);
    EXPECT_EQ(work.ran(), (std::vector<std::string>{"crowd 1", "player 1", "other 1", "crowd 2", "player 2", "crowd 3",
                                                    "crowd 4"}));
}

// Networks that always have hashes waiting stand alike once each has had as many: one that comes goes before those
// that stand where it comes, so that it waits for about one hash, not for one of each of theirs.
TEST(HashPool, ANewcomerWaitsForAboutOneHashNotOneOfEachNetwork) {
    constexpr int kNetworks = 16;
    server::HashPool pool(1, 64, 8);
    PoolWork work(pool);
    ASSERT_TRUE(work.submit("127.0.100.1", "first", true));
    ASSERT_TRUE(work.awaitRan(1));
    for (int round = 0; round < 3; ++round) {
        for (int network = 1; network <= kNetworks; ++network) {
            const std::string name = fmt::format("{} {}", network, round);
            // The player comes as the first network's second hash starts, when each of the others has had one.
            std::function<void()> then;
            if (network == 1 && round == 1) then = [&] { EXPECT_TRUE(work.submit("127.0.0.2", "player")); };
            ASSERT_TRUE(work.submit(fmt::format("127.0.{}.1", network), name, false, std::move(then)));
        }
    }
    work.letGo();
    ASSERT_TRUE(work.awaitRan(2 + 3 * kNetworks));
    const std::vector<std::string> ran = work.ran();
    const auto came = std::ranges::find(ran, "1 1"), player = std::ranges::find(ran, "player");
    ASSERT_LT(came, player);
    EXPECT_LE(player - came - 1, 1) << "hashes between the player's coming and his turn";
}

// The turns nest as the shares do: the networks take the threads in turn, and within a network its addresses, so that
// a crowd spread over many addresses of one network is served as one client.
TEST(HashPool, TheNetworksTakeTheThreadsInTurnAndWithinOneItsAddresses) {
    server::HashPool pool(1, 64, 8);
    PoolWork work(pool);
    ASSERT_TRUE(work.submit("127.0.3.1", "first", true));
    ASSERT_TRUE(work.awaitRan(1));
    for (const char* address : {"127.0.1.1", "127.0.1.2", "127.0.2.1"}) {
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(work.submit(address, fmt::format("{} {}", address, n)));
    }
    work.letGo();
    work.awaitRan(10);
    EXPECT_EQ(work.ran(),
              (std::vector<std::string>{"first", "127.0.1.1 1", "127.0.2.1 1", "127.0.1.2 1", "127.0.2.1 2",
                                        "127.0.1.1 2", "127.0.2.1 3", "127.0.1.2 2", "127.0.1.1 3", "127.0.1.2 3"}));
}

// When every place is taken, a newcomer takes the place of the newest waiting hash of the network holding the most,
// within it of its address holding the most; he is turned away only when nobody holds more than his own would.
TEST(HashPool, AFullPoolTurnsAwayTheNewestWaitingHashOfTheLargestHolder) {
    struct Case {
        const char* name;
        std::size_t threads, places, mostEach;
        /// So many hashes from each address in turn; the first `threads` are under way.
        std::vector<std::pair<const char*, int>> sent;
        const char* newcomer;
        /// The address whose newest waiting hash gives way; "" when the newcomer is turned away.
        const char* gives;
    };
    const Case cases[] = {
        {"another network takes from the largest",
         1,
         8,
         8,
         {{"127.0.1.1", 5}, {"127.0.2.1", 3}},
         "127.0.3.1",
         "127.0.1.1"},
        {"from its largest address",
         1,
         8,
         8,
         {{"127.0.1.1", 2}, {"127.0.1.2", 3}, {"127.0.2.1", 3}},
         "127.0.3.1",
         "127.0.1.2"},
        {"an address of the largest network takes from its own",
         1,
         8,
         8,
         {{"127.0.1.1", 6}, {"127.0.2.1", 2}},
         "127.0.1.2",
         "127.0.1.1"},
        {"a network as large as any is refused", 1, 8, 8, {{"127.0.1.1", 4}, {"127.0.2.1", 4}}, "127.0.2.1", ""},
        {"networks holding one each refuse another",
         1,
         4,
         8,
         {{"127.0.1.1", 1}, {"127.0.2.1", 1}, {"127.0.3.1", 1}, {"127.0.4.1", 1}},
         "127.0.5.1",
         ""},
        {"a hash under way never gives way", 2, 2, 8, {{"127.0.1.1", 2}}, "127.0.2.1", ""},
        {"the next largest gives when the largest has none waiting",
         3,
         5,
         8,
         {{"127.0.1.1", 3}, {"127.0.2.1", 2}},
         "127.0.3.1",
         "127.0.2.1"},
        {"an address holds no more than its cap while there is room", 1, 64, 8, {{"127.0.1.1", 8}}, "127.0.1.1", ""},
        {"the /64s of one /48 are one network",
         1,
         4,
         8,
         {{"2001:db8:1:1::1", 1}, {"2001:db8:1:2::1", 1}, {"2001:db8:1:3::1", 2}},
         "2001:db8:2::1",
         "2001:db8:1:3::1"},
        {"and share its part among them",
         1,
         4,
         8,
         {{"2001:db8:1:1::1", 1}, {"2001:db8:1:2::1", 3}},
         "2001:db8:1:3::1",
         "2001:db8:1:2::1"},
    };
    for (const Case& c : cases) {
        server::HashPool pool(c.threads, c.places, c.mostEach);
        PoolWork work(pool);
        std::map<std::string, std::string> newestOf;
        int sent = 0;
        for (const auto& [address, count] : c.sent) {
            for (int n = 0; n < count; ++n, ++sent) {
                const std::string name = fmt::format("{} {}", address, n);
                ASSERT_TRUE(work.submit(address, name, std::size_t(sent) < c.threads)) << c.name << ": " << name;
                newestOf[address] = name;
                if (std::size_t(sent + 1) == c.threads) {
                    ASSERT_TRUE(work.awaitRan(c.threads)) << c.name;
                }
            }
        }
        const bool gives = *c.gives != 0;
        EXPECT_EQ(work.submit(c.newcomer, "newcomer"), gives) << c.name;
        EXPECT_EQ(work.dropped(), gives ? std::vector<std::string>{newestOf[c.gives]} : std::vector<std::string>{})
            << c.name;
        work.letGo();
        pool.stop();
        EXPECT_EQ(work.ran().size() + work.dropped().size(), std::size_t(sent + gives)) << c.name;
    }
}

// Many networks filling the pool from many threads at once, hashes starting, finishing and giving way meanwhile: each
// runs or is answered once, and a player who asks for one hash at a time always has his.
TEST(HashPool, UnderACrowdOfNetworksEachHashRunsOrGivesWayOnceAndAPlayerIsAlwaysServed) {
    constexpr int kNetworks = 16, kEach = 300, kPlayers = 50;
    std::atomic<int> accepted = 0, ran = 0, dropped = 0, twice = 0, sentAll = 0;
    // The crowd's hashes under way go on once one of its hashes has given way, or once it has sent all, so that the
    // places fill however slowly a loaded machine lets the crowd send.
    std::atomic<bool> goOn = false;
    std::vector<std::atomic<int>> done(kNetworks * kEach + 1);
    {
        server::HashPool pool(2, 64, 8);
        const auto submit = [&](const server::ClientKey& client, int job) {
            const bool isTaken = pool.submit(
                client,
                [&, job] {
                    if (done[job]++ > 0) ++twice;
                    ++ran;
                    while (!goOn) std::this_thread::sleep_for(std::chrono::microseconds(100));
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                },
                [&, job] {
                    if (done[job]++ > 0) ++twice;
                    ++dropped;
                    goOn = true;
                });
            accepted += isTaken;
            return isTaken;
        };
        std::vector<std::jthread> crowd;
        for (int network = 0; network < kNetworks; ++network) {
            crowd.emplace_back([&, network] {
                for (int n = 0; n < kEach; ++n) {
                    // The last network sends from a new address of its /24 each time.
                    const int host = network + 1 == kNetworks ? 1 + n % 254 : 1;
                    submit(key(fmt::format("127.0.{}.{}", network + 1, host).c_str()), network * kEach + n);
                }
                if (++sentAll == kNetworks) goOn = true;
            });
        }
        int served = 0;
        for (int request = 0; request < kPlayers; ++request) {
            const auto hashed = std::make_shared<std::promise<void>>();
            if (!pool.submit(
                    key("127.0.0.2"), [hashed] { hashed->set_value(); }, [] {}))
                continue;
            served += hashed->get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        }
        EXPECT_EQ(served, kPlayers);
        crowd.clear();
    }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(ran + dropped, accepted);
    EXPECT_GT(dropped, 0) << "the crowd filled the places and gave way";
}

// Memory that fails on a hash's thread once its hash is done, as its place is given back or the next one taken, ends
// neither the thread nor the server: the hashes waiting still run, and so does the next one to come.
TEST(HashPool, AFailedAllocationBetweenHashesLeavesThePoolServing) {
    for (const char* address : {"127.0.1.1", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"}) {
        for (std::size_t nth = 0; nth < 8; ++nth) {
            server::HashPool pool(1, 64, 8);
            PoolWork work(pool);
            const std::string other = address[0] == '2' ? "2001:db8:aaaa:bbbb:cccc:dddd:eeee:2" : "127.0.1.2";
            ASSERT_TRUE(work.submit(address, "first", true, [nth] { failAllocation(nth); }));
            ASSERT_TRUE(work.awaitRan(1));
            ASSERT_TRUE(work.submit(address, "second"));
            ASSERT_TRUE(work.submit(other, "other"));
            work.letGo();
            EXPECT_TRUE(work.awaitRan(3)) << address << ", allocation " << nth;
            const bool hasFailed = stopFailing();
            EXPECT_TRUE(work.submit(other, "next"));
            EXPECT_TRUE(work.awaitRan(4)) << address << ", allocation " << nth;
            pool.stop();
            EXPECT_EQ(work.dropped(), std::vector<std::string>{}) << address << ", allocation " << nth;
            if (!hasFailed) break;
        }
    }
}

// Memory that fails as a hash is submitted turns it away as a full pool does, and leaves nothing of it: the address's
// one place is free for its next, which runs.
TEST(HashPool, AHashThatCannotWaitForMemoryIsTurnedAwayAndHoldsNoPlace) {
    const server::ClientKey client = key("2001:db8:aaaa:bbbb:cccc:dddd:eeee:1");
    for (std::size_t nth = 0; nth < 12; ++nth) {
        std::atomic<int> ran = 0;
        server::HashPool pool(1, 64, 1);
        server::HashPool::Work failing = [&ran] { ++ran; }, next = failing, dropped = [] {};
        failAllocation(nth);
        bool isTaken = false;
        EXPECT_NO_THROW(isTaken = pool.submit(client, std::move(failing), dropped)) << nth;
        const bool hasFailed = stopFailing();
        EXPECT_TRUE(!hasFailed || !isTaken) << nth;
        bool isNextTaken = false;
        for (int tries = 0; tries < 500 && !isNextTaken; ++tries) {
            isNextTaken = pool.submit(client, next, dropped);
            if (!isNextTaken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(isNextTaken) << nth;
        const int expected = isTaken ? 2 : 1;
        for (int tries = 0; tries < 500 && ran < expected; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pool.stop();
        EXPECT_EQ(ran, expected) << nth;
        if (!hasFailed) break;
    }
}

// Memory that fails as a newcomer takes the place of another's waiting hash either leaves that hash waiting, to run,
// with the newcomer turned away, or turns it away with its answer: it is never left unanswered.
TEST(HashPool, MemoryThatFailsAsANewcomerTakesAPlaceLeavesNobodyUnanswered) {
    for (std::size_t nth = 0; nth < 64; ++nth) {
        server::HashPool pool(1, 2, 8);
        PoolWork work(pool);
        ASSERT_TRUE(work.submit("127.0.1.1", "under way", true));
        ASSERT_TRUE(work.awaitRan(1));
        ASSERT_TRUE(work.submit("127.0.1.1", "waiting"));
        std::atomic<int> ran = 0, dropped = 0;
        server::HashPool::Work newcomer = [&ran] { ++ran; }, turnedAway = [&dropped] { ++dropped; };
        const server::ClientKey client = key("2001:db8:aaaa:bbbb:cccc:dddd:eeee:1");
        failAllocation(nth);
        bool isTaken = false;
        EXPECT_NO_THROW(isTaken = pool.submit(client, std::move(newcomer), std::move(turnedAway))) << nth;
        const bool hasFailed = stopFailing();
        using Names = std::vector<std::string>;
        EXPECT_EQ(work.dropped(), (isTaken ? Names{"waiting"} : Names{})) << nth;
        work.letGo();
        EXPECT_TRUE(work.awaitRan(isTaken ? 1 : 2)) << nth;
        for (int tries = 0; tries < 500 && isTaken && ran == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pool.stop();
        EXPECT_EQ(work.ran(), (isTaken ? Names{"under way"} : Names{"under way", "waiting"})) << nth;
        EXPECT_EQ(ran, isTaken ? 1 : 0) << nth;
        EXPECT_EQ(dropped, 0) << nth;
        if (!hasFailed) break;
    }
}

TEST(HashPool, TakesAtMostHalfOfTheProcessorsAndAtLeastOne) {
    for (const unsigned processors : {0u, 1u, 2u, 3u, 4u, 6u, 8u, 15u, 16u, 64u}) {
        const std::size_t threads = server::HashPool::defaultThreads(processors);
        EXPECT_GE(threads, 1u) << processors;
        EXPECT_TRUE(threads == 1 || threads <= processors / 2) << processors << " processors: " << threads;
    }
}

}  // namespace
