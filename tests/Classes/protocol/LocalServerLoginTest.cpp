/*
 * Logs the client in against a local server that runs inside the test, then compares what reached
 * the hub with what the server has stored. SetUp starts the server, points both service addresses
 * at it, launches through the bridge and settles, so a test begins with a hub that is already
 * filled. The tests then read that hub, log in a second time, or stop the server and ask for more.
 */
#include "Classes/support/HubTest.h"
#include "app/Deployment.h"
#include "app/ShareClass.h"
#include "app/VantrelLogin.h"
#include "economy/hero/HeroDateManager.h"
#include "protocol/HttpProtocolTool.h"
#include "protocol/NetDataLoader.h"
#include "server/Server.h"
#include "storage/TemporaryFolder.h"

using namespace engine;
using namespace testing;

namespace {

/// The game's client against the real local server, from the server checks to a filled hub.
class LocalServerLogin : public HubTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a hub
        // that was never filled.
        ASSERT_TRUE(local.start()) << local.error();
        deployment().statusServer = deployment().passportServer = local.address();
        bridge.launch(
            [this] { VantrelLogin::getInstance()->QuicklyLogin([this](const Json& account) { logIn(account); }); },
            nullptr);
        settle();
    }

    void logIn(const Json& account) {
        bridge.saveUserInfo(account, account["password"].asString());
        bridge.loginSDK();
    }

    // Declared before the server, which takes its path: members are destroyed in reverse order, so
    // the folder outlives the server that uses it.
    TemporaryFolder folder;
    server::Server local{{.dataFolder = folder.path(), .clock = [] { return kNow + 60; }, .cheapPasswords = true}};
    ShareClass& bridge = *ShareClass::getInstance();
};

TEST_F(LocalServerLogin, FillsTheHubOfANewPlayer) {
    ASSERT_EQ(boxText(), "");
    EXPECT_EQ(hub().getNetDataLoader()->getLoadingProgress(), 0.8f);
    EXPECT_TRUE(hub().getIstutoral());
    EXPECT_EQ(hub().getServerTime(), kNow + 60);

    const auto stored = local.summary(hub().getUID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::tuple(hub().getOil(), hub().getIron(), hub().getGem()),
              std::tuple(stored->oil, stored->iron, stored->gems));
    // Without this the comparison above would also hold if both sides were zero.
    EXPECT_GT(hub().getGem(), 0);
    EXPECT_GT(hub().getLvUpExp(), 0);
    EXPECT_FALSE(hub().getUserMapDataCache()["data"]["map"].empty());
    EXPECT_THAT(hub().workerVector, Not(IsEmpty()));
    EXPECT_THAT(hub().taskVector, SizeIs(3));
    EXPECT_THAT(hub().achievementVector, SizeIs(20));
    EXPECT_NE(HeroDateManager::GetInstance()->GetHeroName("100"), "");
}

TEST_F(LocalServerLogin, BringsBackANicknameAsItWasTyped) {
    const std::string nickname = "长官 \"&😀";
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_USER_REGISTER>({}, nickname);
    // The second login fetches the name anew, so quotes, ampersand and emoji have made the trip in
    // both directions.
    bridge.loginServer();
    settle();
    EXPECT_EQ(hub().getNick_name(), nickname);
    EXPECT_FALSE(hub().getIstutoral());
}

TEST_F(LocalServerLogin, ShowsTheErrorBoxOnceTheServerHasStopped) {
    local.stop();
    hub().requestServerData_playerRank([] { ADD_FAILURE(); });
    settle();
    EXPECT_THAT(boxText(), HasSubstr(kNetworkError));
}

}  // namespace
