#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "HeldHashes.h"
#include "ServerTest.h"
#include "core/Game.h"
#include "core/Refusal.h"

using server::Passport;

namespace {

constexpr char kBusy[] = "服务器繁忙，请稍后再试";
constexpr int kMostWaiting = 64;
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
                                                               .seed = 1,
                                                               .cheapPasswords = true,
                                                               .beforeHash = held_.hook(),
                                                               .accountsPerHour = kPerHour});
    }
    void ask(Passport::Service service, const std::string& query = "") { ask(service, query, replies_); }
    void ask(Passport::Service service, const std::string& query, Replies& replies) {
        game_->answer(service, server::Parameters(query), "127.0.0.1", replies.forService());
    }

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
    for (int request = 0; request < kMostWaiting; ++request) ask(&Passport::quickAccount);
    ASSERT_EQ(replies_.count(), 0u) << "each answer() waited for its hash";
    const int threads = std::max(2u, std::thread::hardware_concurrency() / 4);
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
    const std::string query = gameQuery({user, "", password, account["md5"]}, "attack.refresh");
    game_->answer(server::Parameters(query.substr(query.find('?') + 1)), "127.0.0.1", played.forGame());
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
    // Those turned away have given back their places among the address's new accounts.
    for (int more = 0; more <= kPerHour - kMostWaiting; ++more) ask(&Passport::quickAccount);
    const std::vector<Json> all = replies_.awaitAll(kPerHour + 1);
    const std::vector<Json> last(all.begin() + kMostWaiting, all.end());
    EXPECT_EQ(std::ranges::count_if(last, [](const Json& reply) { return reply["hret"] == 0; }),
              kPerHour - kMostWaiting);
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

TEST_F(Hashing, AHashThatFailsIsLoggedAndAnsweredAndTheNextOnesGoOn) {
    held_.failNext();
    testing::internal::CaptureStderr();
    ask(&Passport::quickAccount);
    const Json failed = replies_.awaitAll(1).at(0);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("the test failed this hash"));
    EXPECT_TRUE(isBusy(failed)) << failed;
    ask(&Passport::quickAccount);
    EXPECT_EQ(replies_.awaitAll(2).at(1)["hret"], 0);
}

}  // namespace
