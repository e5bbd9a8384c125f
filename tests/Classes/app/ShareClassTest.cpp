/*
 * Tests the bridge between the game, its servers and the host platform from both ends: what is
 * sent to the scripted server, and what the host is asked to do or show. A login passes the status
 * and version checks, then the passport service, and last the game server, whose parameters come
 * from the saved account. Requests and replies are handled only as the game runs, so a test calls
 * settle before looking at results. The account outlives the ShareClass instance, and destroying
 * the instance stands for a new run of the game.
 */
#include "app/ShareClass.h"

#include "Classes/support/HubTest.h"
#include "app/Deployment.h"
#include "app/VantrelLogin.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using namespace engine;
using namespace testing;

namespace {

constexpr char kPassportLogin[] = "/passport_publish/login.sa";

class Bridge : public HubTest {
protected:
    static ShareClass& bridge() { return *ShareClass::getInstance(); }

    bool passesChecks() {
        bool passed = false;
        bridge().launch([&passed] { passed = true; }, Director::runningScene());
        // The callback writes to a local variable by reference, so the answer has to arrive before
        // this function returns.
        settle();
        return passed;
    }

    /// Up to and including the passport service's answer.
    std::vector<ScriptedServer::Request> logInThroughChannel(const std::string& passportReply) {
        // With this answer gone the login takes the channel's road instead of the official one.
        host.answers.erase("getisOfficialLogin");
        connect();
        server.script(kPassportLogin, {{passportReply}});
        bridge().loginSDK();
        host.channelLoginHandler(true, "42");
        settle();
        return server.takeRequests();
    }
};

TEST_F(Bridge, ChecksTheServerAndTheVersionWithTheDeviceDataAlone) {
    // Each of these characters would break a query if sent as it is. Escaped they become %26, %3D,
    // %20, %23 and %0A, as the expected MacAddress shows.
    host.answers["getDeviceID"] = "a&b=c #\n";
    server.script("/login_status/", {{R"({"return_code":0,"chat":{"host_ip":"talk","host_port":9},"host_ip":")" +
                                      server.address() + "\"}"}});
    connect();
    // A login attempt comes first, to show that it leaves no account or session data in the
    // queries of the checks.
    server.script("user.login", {{"", 403}});
    bridge().loginServer();
    settle();
    // Drops the requests of that attempt, so that only the two checks are compared below.
    server.takeRequests();

    EXPECT_TRUE(passesChecks());
    const std::string query =
        "?&platform=UC&SystemName=android&MacAddress=a%26b%3Dc%20%23%0A&feature=100&VersionKey=12";
    EXPECT_THAT(server.takeRequests(), ElementsAre(FieldsAre(_, "POST", "/login_status/" + query, _),
                                                   FieldsAre(_, "POST", "/upgrade/" + query, _)));
    EXPECT_EQ(std::tuple(bridge().getIsOpenDailog(), bridge().getDailogIP(), bridge().getDailogPort()),
              std::tuple(true, "talk", 9));
}

TEST_F(Bridge, SaysWhyTheLoginCannotGoOn) {
    server.script("/upgrade/", {{R"({"return_code":1,"data":{"url":"http://new"}})"}});
    EXPECT_FALSE(passesChecks());
    EXPECT_THAT(boxText(), HasSubstr("发现新版本"));
    // Opens the address that came with the refusal above, so it depends on that check having run.
    bridge().updateApp();
    EXPECT_THAT(host.calls, ElementsAre("OpenURL http://new"));

    // One reply for each of the next two checks: a notice that goes to the host as an alert, then
    // a body that is not JSON and counts as a network error.
    server.script("/login_status/", {{R"({"return_code":1,"data":{"notice":"closed"}})"}, {"<html>"}});
    EXPECT_FALSE(passesChecks());
    EXPECT_THAT(host.alerts, ElementsAre("提示: closed"));
    EXPECT_FALSE(passesChecks());
    EXPECT_THAT(boxText(), HasSubstr(kNetworkError));
}

TEST_F(Bridge, Channel91SkipsTheVersionCheckAndGetsItsOwnCommandsOnly) {
    host.answers["getChannelType"] = "91";
    EXPECT_TRUE(passesChecks());
    EXPECT_THAT(server.takeNames(), ElementsAre("/login_status/"));
    bridge().pause();
    bridge().QRVNMoreGame();
    // Only pause reaches the host, although both commands were given.
    EXPECT_THAT(host.calls, ElementsAre("RunCustomeMethod pause"));
}

TEST_F(Bridge, KeepsTheAccountAcrossRunsUntilThePlayerAsksForAnother) {
    EXPECT_FALSE(bridge().checkUserInfo());
    bridge().saveUserInfo(json(R"({"passport":"ann@a@b","md5":"m"})"), "secret");
    EXPECT_FALSE(KeyValueStore::shared().has("userInfo.password"));
    ShareClass::destroyInstance();
    EXPECT_TRUE(bridge().checkUserInfo());
    // The passport is split at its first @, so "ann@a@b" gives the name "ann" and the suffix
    // "@a@b".
    EXPECT_THAT(bridge().userInfo(), FieldsAre("ann", "secret", "@a@b", "m"));

    bridge().ischangeUser(true);
    // The saved account is still there but no longer counts, until a new one is saved.
    EXPECT_FALSE(bridge().checkUserInfo());
    bridge().saveUserInfo(json(R"({"passport":"bob"})"), "other");
    EXPECT_TRUE(bridge().checkUserInfo());
    // A passport without an @ gets the deployment's suffix.
    EXPECT_EQ(bridge().getUID(), "bob" + deployment().accountSuffix);
}

TEST_F(Bridge, AReplyThatNamesNoAccountLeavesTheSavedOneAlone) {
    bridge().saveUserInfo(json(R"({"passport":"ann@a"})"), "secret");
    // A number, a list, an empty text, a suffix with no name before it, and null.
    for (const char* reply : {R"({"passport":7})", R"({"passport":["ann@a"]})", R"({"passport":""})",
                              R"({"passport":"@a"})", R"({"passport":null})"}) {
        bridge().saveUserInfo(json(reply), "secret");
        // Makes the check read what was stored, not what the old instance still held in memory.
        ShareClass::destroyInstance();
        EXPECT_TRUE(bridge().checkUserInfo()) << reply;
        EXPECT_EQ(bridge().getUID(), "ann@a") << reply;
    }
}

TEST_F(Bridge, MovesAPasswordOutOfThePlainStore) {
    KeyValueStore::shared().setString("userInfo.password", "old");
    // Reading the account is what moves the password: it is written to the secret store and
    // removed from the plain one.
    bridge().getUserInfo();
    EXPECT_EQ(bridge().userInfo().password, "old");
    EXPECT_EQ(KeyValueStore::secrets().getString("userInfo.password"), "old");
    EXPECT_FALSE(KeyValueStore::shared().has("userInfo.password"));
}

TEST_F(Bridge, WhatThePlayerTypesCannotAddParameters) {
    connect();
    // Unescaped, the & would start a second uid parameter and the # would cut off whatever follows
    // it.
    const std::string typed = "x&uid=root#";
    VantrelLogin::getInstance()->Login({}, typed, typed);
    bridge().saveUserInfo(Json::object({{"passport", typed + "@h"}, {"md5", typed}}), typed);
    bridge().loginServer();
    settle();

    const auto sent = server.takeRequests();
    EXPECT_THAT(sent.at(0).parameters, IsSupersetOf({Pair("user", typed), Pair("password", typed)}));
    // Nothing may be lost or added after the typed text, so the whole tail is compared.
    EXPECT_THAT(sent.at(0).target,
                EndsWith("&game=vtl&subgame=selftest&macAddr=A1&chanId=100&ua=&udid=A1&os=android&os_version="
                         "&reslution=&version=12&imei=A1&o_version=1.0&detail=1&o_type=json"));
    EXPECT_THAT(sent.at(1).parameters,
                IsSupersetOf({Pair("passport", typed + "@h"), Pair("password", typed), Pair("md5", typed)}));
}

TEST_F(Bridge, AFailedPassportExchangeNeverReachesItsHandler) {
    // The body reports success but the status is 500, and the status has to win.
    server.script("/passport_publish/fastLogon", {{R"({"hret":0})", 500}});
    VantrelLogin::getInstance()->QuicklyLogin([] { ADD_FAILURE(); });
    settle();
    EXPECT_THAT(server.takeRequests(), ElementsAre(Field(&ScriptedServer::Request::target, HasSubstr("?game=vtl&"))));
    EXPECT_THAT(boxText(), HasSubstr(kNetworkError));
}

TEST_F(Bridge, TheChannelRoadLogsItsUserInWithTheFixedPassword) {
    const auto sent = logInThroughChannel(R"({"hret":0,"passport":"42@channel","md5":"m"})");
    EXPECT_THAT(sent.at(0).target, HasSubstr("?user=42&password=907518&"));
    // The server's "42@channel" is sent on as plain 42, unlike an official passport, which keeps
    // its suffix.
    EXPECT_THAT(sent.at(1).target,
                AllOf(HasSubstr("user.login&uid=42&"), EndsWith("&passport=42&password=907518&md5=m")));
}

TEST_F(Bridge, TheChannelRoadEndsAtARefusal) {
    // A refusal is either an hret other than 0 or a passport whose user part is -1, even with no
    // hret at all.
    for (const char* refusal : {R"({"hret":3})", R"({"passport":"-1@channel"})"}) {
        // The host's records pile up, so each refusal starts with empty ones.
        host.alerts.clear();
        host.calls.clear();
        EXPECT_THAT(logInThroughChannel(refusal), Not(Contains(Field(&ScriptedServer::Request::name, "user.login"))));
        EXPECT_THAT(host.alerts, ElementsAre("提示: 登陆失败，请稍后重试"));
        // The wait notice has to be closed on a refusal too, or it would stay up.
        EXPECT_THAT(host.calls, ElementsAre("showWait 请稍等", "closeWait"));
        EXPECT_FALSE(bridge().isLogin());
    }
}

TEST_F(Bridge, SparesATutorialOrReplayFromAReloadOnlyOnceItHasLoaded) {
    for (const bool tutorial : {true, false}) {
        for (const bool loading : {true, false}) {
            bridge().setisLoadgame(loading);
            // Set again for every case, because a reload may change the game place.
            hub().setIsFirstLogin(false);
            hub().setIstutoral(tutorial);
            hub().setGamePlace(tutorial ? GamePlace::Mission : GamePlace::Replay);
            bridge().reloadGame();
            // While the game is still loading a reload leads home from both places. Once it has
            // loaded, the mission or replay is left as it was.
            EXPECT_EQ(hub().getGamePlace() == GamePlace::Home, loading) << tutorial;
        }
    }
}

}  // namespace
