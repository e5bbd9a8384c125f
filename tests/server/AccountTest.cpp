#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "HeldHashes.h"
#include "ServerTest.h"
#include "accounts/ProvenAddresses.h"
#include "support/Wire.h"

using testing::HasSubstr;
using testing::Not;

namespace {

server::Credentials credentialsFrom(const Json& reply, const std::string& password) {
    return {reply.at("passport"), "", password, reply.at("md5")};
}

/// The real program, as a child process.
class Program {
public:
    explicit Program(const std::string& folder, const std::string& options = "")
        : output_(popen(("echo $$; exec " SERVER_PROGRAM " --port 0 --data " + folder + " " + options).c_str(), "r")) {
        char address[64] = "";
        EXPECT_EQ(fscanf(output_, "%d listening on %63s", &id_, address), 2);
        this->address = address;
    }

    /// Gives the wait status.
    int end(int signal) {
        kill(id_, signal);
        return pclose(output_);
    }

    std::string address;

private:
    FILE* output_;
    int id_ = 0;
};

constexpr char kTooManyAccounts[] = "这个地址新建的账号太多了，请稍后再试";
constexpr int kHour = 3600;

class Accounts : public ServerTest {
protected:
    using ServerTest::ServerTest;

    Json passport(const std::string& target, const std::string& from = "") {
        return fetch(server_.address(), "/passport_publish/" + target, {}, from).body;
    }
    Json logIn(const std::string& user, const std::string& password) {
        return passport("login.sa?user=" + user + "&password=" + password);
    }

    /// The one line with which a second server fails to start.
    std::string failureOf(const server::Options& options) {
        server::Server second(options);
        EXPECT_FALSE(second.start());
        EXPECT_THAT(second.error(), Not(HasSubstr("\n")));
        return second.error();
    }
};

struct HashHold {
    HeldHashes held;
};

/// With the slow hashes in the test's hands.
class HeldAccounts : protected HashHold, public Accounts {
protected:
    HeldAccounts() : Accounts([this](server::Options& options) { options.beforeHash = held.hook(); }) {}
};

TEST_F(Accounts, ATownSurvivesAKilledServerAndNoPasswordIsStored) {
    const std::string folder = folder_ + "/alone";
    Program first(folder);
    const auto account = credentialsFrom(
        fetch(first.address, "/passport_publish/register.sa?user=anna&password=sesame77").body, "sesame77");
    const auto ask = [&account](const Program& program, const char* method, const char* parameters = "") {
        return fetch(program.address, gameQuery(account, method, parameters)).body;
    };
    EXPECT_EQ(fetch(first.address, "/login_status/?&platform=", "").body["host_ip"], first.address);
    EXPECT_EQ(fetch(first.address, "/upgrade/?&platform=", "").body["return_code"], 0);
    EXPECT_EQ(ask(first, "user.login")["return_code"], 1);
    EXPECT_TRUE(ask(first, "config.get_config")["data"].contains("shop"));
    ask(first, "user.register", "nickname=Anna");
    ask(first, "build.move", "x=21&y=21&to_x=22&to_y=21");
    const Json town = ask(first, "map.get_map", "fid=")["data"];
    EXPECT_EQ(town["map"]["22"]["21"]["name"], "base");
    first.end(SIGKILL);

    Program second(folder);
    EXPECT_EQ(ask(second, "user.login")["return_code"], 0);
    EXPECT_EQ(ask(second, "map.get_map", "fid=")["data"], town);
    EXPECT_EQ(second.end(SIGTERM), 0);
    EXPECT_THAT(contentOf(folder + "/server.db"), testing::AllOf(HasSubstr("anna"), Not(HasSubstr("sesame77"))));
}

TEST_F(Accounts, ThePassportServiceKnowsEveryRoad) {
    const std::pair<const char*, bool> steps[] = {
        {"login.sa?user=anna@vantrel.local&password=secret1", false},
        {"register.sa?user=anna&password=short", false},
        {"register.sa?user=an%27na&password=secret1", false},
        {"register.sa?user=&password=secret1", false},
        {"register.sa?user=anna&password=secret1", true},
        {"register.sa?user=anna@vantrel.local&password=secret2", false},
        {"login.sa?user=anna@vantrel.local&password=secret1", true},
        {"login.sa?user=anna&password=secret2", false},
        {"login.sa?user=anna&password=907518", false},
        {"login.sa?user=channel42&password=907518", true},
        {"login.sa?user=channel43&password=guessed", false},
    };
    for (const auto& [target, succeeds] : steps) {
        const Json reply = passport(target);
        EXPECT_EQ(reply["hret"] == 0, succeeds) << target;
        EXPECT_TRUE(reply.contains(succeeds ? "md5" : "detail")) << target;
    }

    const Json quick = passport("fastLogon?game=vtl");
    const std::string name = quick["passport"], password = quick["password"];
    EXPECT_THAT(name, testing::MatchesRegex("[a-z0-9]{6,10}@vantrel\\.local"));
    EXPECT_THAT(password, testing::MatchesRegex("[a-z0-9]{6,10}"));
    EXPECT_EQ(passport("login.sa?user=" + name + "&password=" + password)["md5"], quick["md5"]);
}

TEST_F(Accounts, WrongPasswordsInARowSlowTheNextTriesOnThatAccountAlone) {
    given("starter", R"({"others": [{"id": "30002", "nickname": "小李", "account": "li"}]})");
    constexpr char kWrong[] = "账号或密码错误", kRight[] = "tester123";
    const struct {
        int wait;
        const char *user, *password;
        int times;
        /// Null for a login.
        const char* detail;
    } steps[] = {
        {0, "tester", "guess", 5, kWrong},
        {0, "tester", "guess", 1, "尝试次数过多,还需等待1秒"},
        // Within the wait not even the right password is tried.
        {0, "tester", kRight, 1, "尝试次数过多,还需等待1秒"},
        // A clock set back lengthens no wait.
        {-kHour, "tester", kRight, 1, "尝试次数过多,还需等待1秒"},
        {0, "li", kRight, 1, nullptr},
        {0, "li", "guess", 1, kWrong},
        {1, "tester", "guess", 1, kWrong},
        {1, "tester", "guess", 1, "尝试次数过多,还需等待1秒"},
        {1, "tester", "guess", 1, kWrong},
        {3, "tester", "guess", 1, "尝试次数过多,还需等待1秒"},
        {1, "tester", "guess", 1, kWrong},
        {7, "tester@vantrel.local", "guess", 1, "尝试次数过多,还需等待1秒"},
        {1, "tester", "guess", 1, kWrong},
        {16, "tester", "guess", 1, kWrong},
        {32, "tester", "guess", 1, kWrong},
        {59, "tester", "guess", 1, "尝试次数过多,还需等待1秒"},
        {1, "tester", "guess", 1, kWrong},
        {30, "tester", kRight, 1, "尝试次数过多,还需等待30秒"},
        {30, "tester", kRight, 1, nullptr},
        {0, "tester", "guess", 5, kWrong},
        {0, "tester", "guess", 1, "尝试次数过多,还需等待1秒"},
    };
    for (const auto& step : steps) {
        wait(step.wait);
        for (int time = 0; time < step.times; ++time) {
            const Json reply = logIn(step.user, step.password);
            EXPECT_EQ(reply["hret"], step.detail ? 1 : 0)
                << step.user << " " << step.password << " after " << step.wait;
            EXPECT_EQ(reply.value("detail", ""), step.detail ? step.detail : "") << step.user << " after " << step.wait;
        }
    }

    // A running game repeats its password with every request and goes on while the account waits. A wrong password
    // there is a guess as at a login, also once the right one has passed and it is told wrong without a hash: the md5
    // that comes with it proves nothing of the password. Until the game has played there, its network was a
    // stranger's, as the guesses are from one now.
    call("attack.refresh");
    auto wrongPassword = account_;
    wrongPassword.password = "guess";
    constexpr char kStranger[] = "127.0.1.1";
    wait(1);
    EXPECT_EQ(fetch(server_.address(), gameQuery(wrongPassword, "attack.refresh"), {}, kStranger).status, 403);
    for (int time = 0; time < 10; ++time) {
        const HttpReply reply = fetch(server_.address(), gameQuery(wrongPassword, "attack.refresh"), {}, kStranger);
        ASSERT_EQ(reply.status, 200) << "a wrong password, told wrong at once, as if the account had no wait";
        EXPECT_EQ(reply.body["data"]["msg"], "尝试次数过多,还需等待2秒") << reply.body;
    }
    call("attack.refresh");
    const auto logInAsStranger = [&] {
        return passport("login.sa?user=tester&password=" + std::string(kRight), kStranger);
    };
    EXPECT_EQ(logInAsStranger()["detail"], "尝试次数过多,还需等待2秒");
    wait(2);
    EXPECT_EQ(logInAsStranger()["hret"], 0);
}

// The tries from the networks where the account has lately played count apart from all others: a stranger's guesses
// make only strangers wait, and give them no free tries again when the owner logs in. An hour after the owner last
// played, his network's tries are a stranger's again.
TEST_F(Accounts, AStrangersGuessesMakeOnlyStrangersWait) {
    given("starter");
    call("attack.refresh");
    constexpr char kWrong[] = "账号或密码错误", kRight[] = "tester123";
    constexpr char kOwner[] = "127.0.0.1", kOwnersNetwork[] = "127.0.0.9", kStranger[] = "127.0.1.1";
    const struct {
        int wait;
        const char *from, *password;
        int times;
        /// Null for a login.
        const char* detail;
    } steps[] = {
        {0, kStranger, "guess", 5, kWrong},
        {0, kStranger, "guess", 1, "尝试次数过多,还需等待1秒"},
        {0, kOwner, kRight, 3, nullptr},
        {0, kOwnersNetwork, kRight, 1, nullptr},
        {0, kStranger, kRight, 1, "尝试次数过多,还需等待1秒"},
        {0, kOwner, "typo", 5, kWrong},
        {0, kOwnersNetwork, kRight, 1, "尝试次数过多,还需等待1秒"},
        {1, kOwner, kRight, 1, nullptr},
        {1, kStranger, "guess", 1, kWrong},
        {server::ProvenAddresses::kLifetime, kStranger, "guess", 1, kWrong},
        {0, kOwner, kRight, 1, "尝试次数过多,还需等待4秒"},
    };
    for (const auto& step : steps) {
        wait(step.wait);
        for (int time = 0; time < step.times; ++time) {
            const Json reply = passport("login.sa?user=tester&password=" + std::string(step.password), step.from);
            EXPECT_EQ(reply.value("detail", ""), step.detail ? step.detail : "")
                << step.from << " " << step.password << " after " << step.wait;
        }
    }
}

TEST_F(Accounts, OneAddressMakesAtMostTwentyAccountsAnHour) {
    EXPECT_EQ(passport("login.sa?user=first&password=907518")["hret"], 0);
    // Refused for other reasons, these take no place.
    EXPECT_EQ(passport("register.sa?user=first&password=secret1")["detail"], "该账号已被注册");
    EXPECT_EQ(passport("register.sa?user=anna&password=short")["detail"], "密码至少需要6位");

    // All three ways to a new account at once, so that none can slip in while the others are being hashed; in waves
    // of as many as one address may have waiting for their hashes, the last across the limit.
    const auto newAccount = [this](int index) {
        const std::string targets[] = {"fastLogon?game=vtl",
                                       "register.sa?user=anna" + std::to_string(index) + "&password=secret1",
                                       "login.sa?user=channel" + std::to_string(index) + "&password=907518"};
        return passport(targets[index % 3]);
    };
    constexpr int kWave = 8;
    std::vector<std::future<Json>> replies;
    for (int index = 0; index < 3 * kWave; ++index) {
        if (index % kWave == 0) {
            for (auto& reply : replies) reply.wait();
        }
        replies.push_back(std::async(std::launch::async, newAccount, index));
    }
    int made = 0;
    for (auto& reply : replies) {
        const Json body = reply.get();
        if (body["hret"] == 0) {
            ++made;
        } else {
            EXPECT_EQ(body["detail"], kTooManyAccounts);
        }
    }
    EXPECT_EQ(made, 19);

    EXPECT_EQ(passport("login.sa?user=first&password=907518")["hret"], 0);
    EXPECT_EQ(passport("fastLogon?game=vtl", "127.0.0.2")["hret"], 0);
    wait(kHour - 1);
    EXPECT_EQ(passport("fastLogon?game=vtl")["detail"], kTooManyAccounts);
    wait(1);
    EXPECT_EQ(passport("fastLogon?game=vtl")["hret"], 0);
}

TEST_F(Accounts, TheOperatorSetsTheLimitOnNewAccounts) {
    Program limited(folder_ + "/limited", "--accounts-per-hour 1");
    const auto quickAccount = [&] { return fetch(limited.address, "/passport_publish/fastLogon?game=vtl").body; };
    EXPECT_EQ(quickAccount()["hret"], 0);
    EXPECT_EQ(quickAccount()["detail"], kTooManyAccounts);
    EXPECT_EQ(limited.end(SIGTERM), 0);
}

class AccountsWithoutLimit : public Accounts {
protected:
    AccountsWithoutLimit() : Accounts([](server::Options& options) { options.accountsPerHour = 0; }) {}
};

TEST_F(AccountsWithoutLimit, OneAddressMakesAsManyAccountsAsItLikes) {
    for (int time = 0; time < 25; ++time) EXPECT_EQ(passport("fastLogon?game=vtl")["hret"], 0) << time;
}

/// On the system's clock, which does not stand still between whole seconds.
class AccountsInRealTime : public Accounts {
protected:
    AccountsInRealTime() : Accounts([](server::Options& options) { options.clock = nullptr; }) {}
};

TEST_F(AccountsInRealTime, AWaitAfterWrongPasswordsLastsAsLongAsItSays) {
    // The server's clock, so that the two agree to the tick.
    using std::chrono::system_clock;
    ASSERT_EQ(passport("register.sa?user=anna&password=secret1")["hret"], 0);
    const auto guess = [this] { return passport("login.sa?user=anna&password=guess").value("detail", ""); };
    for (int time = 0; time < 4; ++time) EXPECT_EQ(guess(), "账号或密码错误");
    // The wait starts after this was sent, so whatever answers sooner than a second after it is within the wait.
    const auto fifthSent = system_clock::now();
    EXPECT_EQ(guess(), "账号或密码错误");
    for (;;) {
        const std::string detail = guess();
        const auto waited = system_clock::now() - fifthSent;
        if (detail != "尝试次数过多,还需等待1秒") {
            EXPECT_EQ(detail, "账号或密码错误");
            EXPECT_GE(waited, std::chrono::seconds(1));
            break;
        }
        ASSERT_LT(waited, std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Made with a cost that takes about a second to check here, as a stronger setting or a slower machine would.
constexpr char kSlowHash[] =
    "$argon2id$v=19$m=8192,t=400,p=1$USxfoaHntzmcubCLKO7z8A$nazxsii4WpwwXkUf0AM7mNGs0pDfgq4UyJDGISgAXBs";

TEST_F(Accounts, APasswordBeingCheckedHoldsUpNoOtherPlayer) {
    given("starter", R"({"others": [{"id": "30002", "nickname": "小李", "account": "li"}]})");
    server_.stop();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ + "/server.db").c_str(), &database), SQLITE_OK);
    const std::string slowHash = "UPDATE documents SET body = json_set(body, '$.passwordHash', '" +
                                 std::string(kSlowHash) + "') WHERE kind = 'account' AND id = 'tester@vantrel.local'";
    EXPECT_EQ(sqlite3_exec(database, slowHash.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(database), 1);
    sqlite3_close(database);

    // The server starts afresh each time, remembering no password that has passed.
    server::Credentials slow;
    const struct {
        std::function<std::string()> target;
        const char* success;
    } roads[] = {
        {[] { return "/passport_publish/login.sa?user=tester&password=tester123"; }, "hret"},
        {[&slow] { return gameQuery(slow, "attack.refresh"); }, "return_code"},
    };
    for (const auto& road : roads) {
        ASSERT_TRUE(server_.start()) << server_.error();
        const auto other = credentialsFrom(logIn("li", "tester123"), "tester123");
        auto checked = std::async(std::launch::async, [&] { return fetch(server_.address(), road.target()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(fetch(server_.address(), gameQuery(other, "attack.refresh")).status, 200);
        EXPECT_EQ(checked.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << road.success;
        const Json reply = checked.get().body;
        EXPECT_EQ(reply.value(road.success, -1), 0) << reply;
        if (reply.contains("md5")) slow = credentialsFrom(reply, "tester123");
        server_.stop();
    }
    ASSERT_TRUE(server_.start());
}

TEST_F(HeldAccounts, FirstLoginsAtOnceOfAChannelUserAllLeadToOneAccount) {
    // All of them have looked for the account, and found none, before the first is made.
    held.hold(3, std::chrono::seconds(2));
    std::vector<std::future<Json>> logins;
    for (int login = 0; login < 3; ++login)
        logins.push_back(std::async(std::launch::async, [this] { return logIn("channel7", "907518"); }));
    std::set<std::string> tokens;
    for (auto& login : logins) {
        const Json reply = login.get();
        EXPECT_EQ(reply["hret"], 0) << reply;
        tokens.insert(reply.value("md5", ""));
    }
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_EQ(logIn("channel7", "907518")["md5"], *tokens.begin());
}

/// With the slow hashes in the test's hands, and room for two new accounts an hour from one address.
class HeldAccountsOfOneAddress : protected HashHold, public Accounts {
protected:
    HeldAccountsOfOneAddress()
        : Accounts([this](server::Options& options) {
              options.beforeHash = held.hook();
              options.accountsPerHour = 2;
          }) {}
};

TEST_F(HeldAccountsOfOneAddress, FirstLoginsAtOnceOfAChannelUserTakeOnePlaceAmongTheAddresssNewAccounts) {
    held.hold(3, std::chrono::seconds(2));
    std::vector<std::future<Json>> logins;
    for (int login = 0; login < 3; ++login)
        logins.push_back(std::async(std::launch::async, [this] { return logIn("channel7", "907518"); }));
    for (auto& login : logins) EXPECT_EQ(login.get()["hret"], 0);
    held.letGo();
    EXPECT_EQ(passport("fastLogon?game=vtl")["hret"], 0);
    EXPECT_EQ(passport("fastLogon?game=vtl")["detail"], kTooManyAccounts);
}

TEST_F(HeldAccounts, ClientsMakingAccountsHoldUpNoOtherPlayersHeartbeat) {
    given("starter");
    // Slower than a real hash, but holding no processor: what is measured is who waits for whom. A heartbeat that
    // waited for the hashes under way would wait for what is left of one, most of them for more than a third of it,
    // while a loaded machine may take a good part of that to answer one that waits for nothing.
    constexpr std::chrono::milliseconds kHash{1000};
    held.slowDown(kHash);
    std::atomic<bool> isOver = false;
    std::vector<std::thread> crowd;
    for (int client = 0; client < 8; ++client) {
        crowd.emplace_back([this, &isOver, from = "127.0.0." + std::to_string(10 + client)] {
            while (!isOver) fetch(server_.address(), "/passport_publish/fastLogon?game=vtl", {}, from);
        });
    }
    std::vector<std::chrono::steady_clock::duration> heartbeats;
    for (int heartbeat = 0; heartbeat < 30; ++heartbeat) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(fetch(server_.address(), gameQuery(account_, "attack.refresh")).status, 200);
        heartbeats.push_back(std::chrono::steady_clock::now() - start);
    }
    isOver = true;
    for (std::thread& client : crowd) client.join();
    std::ranges::sort(heartbeats);
    EXPECT_LT(heartbeats[heartbeats.size() * 9 / 10], kHash / 3);
}

TEST_F(Accounts, ForeignCredentialsAreForbidden) {
    const auto other = given("starter", R"({"player": {"id": "30000", "account": "other"}})");
    const auto own = given("starter");
    auto wrongPassword = own, wrongToken = own;
    wrongPassword.password += "x";
    wrongToken.md5 = other.md5;
    std::string foreignUid = gameQuery(own, "user.login");
    foreignUid.replace(foreignUid.find("tester"), 6, "other");

    // The second round checks against the stored hash rather than the remembered password.
    for (int round = 0; round < 2; ++round) {
        for (const auto& query : {gameQuery(wrongPassword, "user.login"), gameQuery(wrongToken, "user.login"),
                                  foreignUid, std::string("/game_api/?method=user.login&uid=tester")}) {
            EXPECT_EQ(fetch(server_.address(), query).status, 403) << query;
        }
        call("user.login");
        server_.stop();
        ASSERT_TRUE(server_.start());
    }
}

TEST_F(Accounts, MalformedRequestsAreRefusedWithAReason) {
    given("starter");
    const struct {
        const char* method;
        std::string parameters;
        const char* message;
    } cases[] = {
        {"build.explode", "", "未知的请求"},
        {"build.levelup", "x=21", "缺少参数 y"},
        {"build.levelup", "x=21abc&y=21", "参数 x 不是整数"},
        {"build.levelup", "x=99999999999&y=21", "参数 x 不是整数"},
        {"build.move", "x=21&y=21&to_x=2147483647&to_y=21", "不能移到这里"},
        {"build.place", "x=30&y=18&type=wall&name=" + std::string(500, 'w'), "参数 name 过长"},
        {"user.check_nickname", "nickname=%ff%fe", "参数 nickname 含有非法字符"},
        {"user.check_nickname", "nickname=", "昵称不能为空"},
        {"produce.soldier", "x=27&y=21&soldier=swordman&num=-5", "参数 num 超出范围"},
        {"attack.view_video", "index=0&end=", "参数 index 超出范围"},
        {"map.get_map", "fid=1%27%20OR%201", "没有找到这名玩家"},
    };
    for (const auto& c : cases) EXPECT_EQ(refused(c.method, c.parameters), c.message);
}

TEST_F(Accounts, RegisteringLeavesTheTownOfTheTutorialOnce) {
    given("new");
    EXPECT_EQ(send("user.login")["return_code"], 1);
    EXPECT_TRUE(call("mission.get_attack_before_info", "mid=0")["self_storage"]["soldiers"].is_object());
    const auto before = me();
    call("user.check_nickname", "nickname=a%5Cu0022%26%3D%22");
    call("user.register", "nickname=%E9%98%BF%E7%94%B2");
    EXPECT_EQ(call("user.login")["nick_name"], "阿甲");
    EXPECT_GT(me().objects.size(), before.objects.size());
    EXPECT_LT(me().gems, before.gems);
    EXPECT_EQ(call("mission.get_mission_stars")["mission"], Json({3, 0}));
    refused("user.register", "nickname=again");
}

TEST_F(Accounts, ALoginElsewhereIsNoticedByTheHeartbeat) {
    given("starter");
    call("user.login");
    EXPECT_FALSE(call("attack.refresh").contains("logged"));
    call("user.login", "MacAddress=phone");
    EXPECT_TRUE(call("attack.refresh").contains("logged"));
}

TEST_F(Accounts, TheChecksBeforeTheLoginCanCloseTheGameOrAskForANewerVersion) {
    const std::string address = server_.address();
    const auto status = [&] { return fetch(address, "/login_status/?&platform=UC", "").body; };
    const auto version = [&](const std::string& code) {
        return fetch(address, "/upgrade/?&platform=UC&VersionKey=" + code, "").body;
    };
    server_.setGate({.closedNotice = "停服维护"});
    EXPECT_EQ(status(), Json::parse(R"({"return_code":1,"data":{"notice":"停服维护"}})"));

    server_.setGate({.lowestVersion = 3, .updateAddress = "http://new"});
    EXPECT_EQ(status()["return_code"], 0);
    const Json tooOld = Json::parse(R"({"return_code":1,"data":{"url":"http://new"}})");
    for (const char* code : {"2", "", "x3"}) EXPECT_EQ(version(code), tooOld) << code;
    for (const char* code : {"3", "12"}) EXPECT_EQ(version(code)["return_code"], 0) << code;
}

TEST_F(Accounts, ATakenPortOrDatabaseStopsTheStart) {
    EXPECT_THAT(failureOf(options()), HasSubstr("in use"));
    auto samePort = options();
    samePort.dataFolder += "/second";
    samePort.port = std::stoi(server_.address().substr(server_.address().find(':') + 1));
    EXPECT_THAT(failureOf(samePort), HasSubstr("cannot listen on " + server_.address()));
}

// Tests and journeys that stop the server run beside others that take ports all the time.
TEST_F(Accounts, AStoppedServerKeepsItsPortsForItsReturn) {
    const std::string address = server_.address();
    const int chatPort = fetch(address, "/login_status/", "").body["chat"]["host_port"];
    server_.stop();
    EXPECT_EQ(fetch(address, "/login_status/", "").status, 0);
    for (const int port : {std::stoi(address.substr(address.find(':') + 1)), chatPort}) {
        const int other = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in place{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}};
        EXPECT_NE(bind(other, reinterpret_cast<const sockaddr*>(&place), sizeof place), 0) << port;
        close(other);
    }
    ASSERT_TRUE(server_.start()) << server_.error();
    EXPECT_EQ(server_.address(), address);
    EXPECT_EQ(fetch(address, "/login_status/", "").body["chat"]["host_port"], chatPort);
}

struct Binding {
    const char *name, *address;
    bool takesIpv4, takesIpv6;
};

void PrintTo(const Binding& binding, std::ostream* out) { *out << binding.address; }

class Bound : public ServerTest, public testing::WithParamInterface<Binding> {
protected:
    Bound() : ServerTest([](server::Options& options) { options.bindAddress = GetParam().address; }) {}

    /// Whether a port of this process takes a socket of the family bound to the loopback's address and that port.
    static bool isHeld(int family, int port) {
        const int other = socket(family, SOCK_STREAM, 0);
        sockaddr_in6 place6{.sin6_family = AF_INET6, .sin6_port = htons(port), .sin6_addr = in6addr_loopback};
        const sockaddr_in place{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}};
        const bool taken = family == AF_INET6
                               ? bind(other, reinterpret_cast<const sockaddr*>(&place6), sizeof place6) != 0
                               : bind(other, reinterpret_cast<const sockaddr*>(&place), sizeof place) != 0;
        close(other);
        return taken;
    }
};

// Both ports listen on the address given, and come back on it after a stop.
TEST_P(Bound, ListensOnTheAddressGiven) {
    const Binding& binding = GetParam();
    const std::string port = server_.address().substr(server_.address().rfind(':') + 1);
    const struct {
        std::string server;
        const char* from;
        int family;
        bool isTaken;
    } loopbacks[] = {{"127.0.0.1:" + port, "127.0.0.1", AF_INET, binding.takesIpv4},
                     {"[::1]:" + port, "::1", AF_INET6, binding.takesIpv6}};
    int chatPort = 0;
    for (const auto& loopback : loopbacks) {
        const HttpReply status = fetch(loopback.server, "/login_status/", "", loopback.from);
        EXPECT_EQ(status.status, loopback.isTaken ? 200 : 0) << loopback.server;
        if (status.status == 200) chatPort = status.body["chat"]["host_port"];
    }
    ASSERT_NE(chatPort, 0);
    for (const auto& loopback : loopbacks) {
        Wire chat = Wire::to(chatPort, loopback.from);
        chat.write(std::string("\0\x0b\0\x65\1\0\2hi\0\0", 11));  // a message before the login
        EXPECT_EQ(chat.read(2).size(), loopback.isTaken ? 2u : 0u) << loopback.from;
    }

    server_.stop();
    for (const auto& loopback : loopbacks) {
        if (!loopback.isTaken) continue;
        EXPECT_TRUE(isHeld(loopback.family, std::stoi(port))) << loopback.from;
        EXPECT_TRUE(isHeld(loopback.family, chatPort)) << loopback.from;
    }
    const std::string address = server_.address();
    ASSERT_TRUE(server_.start()) << server_.error();
    EXPECT_EQ(server_.address(), address);
}

INSTANTIATE_TEST_SUITE_P(WildcardsAndLoopbacks, Bound,
                         testing::Values(Binding{"AnyIpv4", "0.0.0.0", true, false},
                                         Binding{"AnyIpv6", "::", true, true},
                                         Binding{"Ipv6Loopback", "::1", false, true}),
                         [](const testing::TestParamInfo<Binding>& binding) { return binding.param.name; });

TEST_F(Accounts, ADamagedDatabaseStopsTheStartAndStaysAsItIs) {
    given("starter");
    server_.stop();
    const std::string path = folder_ + "/server.db", sound = contentOf(path);
    for (const std::string& damaged : {std::string(5000, 'x'), sound.substr(0, sound.size() / 2)}) {
        std::ofstream(path, std::ios::binary) << damaged;
        EXPECT_THAT(failureOf(options()), HasSubstr("server.db is damaged"));
        EXPECT_TRUE(contentOf(path) == damaged);
    }
}

TEST_F(Accounts, AFaultyConfigurationStopsTheStart) {
    const struct {
        const char *file, *good, *bad, *message;
    } cases[] = {
        {"army.json", "\"soldiers\":", "soldiers:", "army.json"},
        {"army.json", "\"produce_time\"", "\"time\"", "swordman lacks \"produce_time\""},
        {"buildings.json", "\"sign\": 0", "\"sign\": 76", "\"sign\" of base cannot be 76"},
        {"buildings.json", "\"hitpoints\":  [", "\"hitpoints\":  [100, ", "base lacks levels of"},
        {"goals.json", "\"loot_oil\"", "\"loot_gold\"", "unknown goal loot_gold"},
    };
    auto faulty = options();
    faulty.configFolder = folder_ + "/config";
    faulty.dataFolder = folder_ + "/untouched";
    for (const auto& c : cases) {
        std::filesystem::remove_all(faulty.configFolder);
        std::filesystem::copy(SOURCE_FOLDER "/server/data", faulty.configFolder);
        std::string text = contentOf(faulty.configFolder + "/" + c.file);
        std::ofstream(faulty.configFolder + "/" + c.file) << text.replace(text.find(c.good), strlen(c.good), c.bad);
        EXPECT_THAT(failureOf(faulty), HasSubstr(c.message));
    }
    EXPECT_FALSE(std::filesystem::exists(faulty.dataFolder));
}

}  // namespace
