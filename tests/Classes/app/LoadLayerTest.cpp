// The screens between the start and the town, against servers that misbehave in ways the local one never does.

#include "Classes/support/ScriptedServer.h"
#include "app/ShareClass.h"
#include "app/WaitLayer.h"
#include "data/DataManager.h"
#include "headless/Town.h"
#include "support/GameTest.h"

using namespace engine;
using namespace testing;

namespace {

constexpr char kStartButton[] = "login_0.png";

bool showsPicture(std::string_view name) { return Screen().showsPicture(name); }

class LoadScreen : public GameTest {
protected:
    // The server member is built before this body runs, so its address can be used here. The
    // scripted host_ip names the same server, which keeps the requests that follow the status
    // check on it too.
    explicit LoadScreen(ChannelSettings channel = {}) : GameTest(std::move(channel)) {
        useServer(server.address());
        server.script("/login_status/", {{R"({"return_code":0,"host_ip":")" + server.address() + "\"}"}});
    }

    void launchToCover() {
        game().launch();
        // Long enough to outlast the default splash of 2 seconds.
        game().wait(2.5);
    }

    // Needs the start button on screen. The same text goes into both fields, the account above and
    // the password below, and is long enough to pass the length check that empty fields fail.
    void submitLogin() {
        tapPicture(kStartButton);
        for (const Vec2 field : {Vec2(414, 310), Vec2(414, 258)}) {
            game().tap(field);
            game().type("my-name");
        }
        tapPicture("account_button_login_0.png");
    }

    ScriptedServer server;
};

TEST(Splash, LastsAsLongAsItsChannelAsks) {
    const struct {
        ChannelSettings channel;
        float seconds;
    } cases[] = {{{}, 2}, {{.type = "91"}, 3}, {{.hasLogo = true}, 3}};
    for (const auto& c : cases) {
        // A new sandbox for each case, because the channel settings are fixed when it is built.
        Sandbox device(c.channel);
        device.world();
        shutDownGame();
        device.game().launch();
        device.game().wait(1.4);
        EXPECT_FALSE(showsPicture("flash.png"));
        // Brings the total to a tenth of a second before the expected end, and the wait of 0.2
        // below to a tenth after it. For 2 seconds the looks are at 1.4, 1.9 and 2.1.
        device.game().wait(c.seconds - 1.5);
        EXPECT_TRUE(showsPicture("flash_quorvi.png"));
        EXPECT_EQ(showsPicture("flash.png"), c.channel.hasLogo);
        device.game().wait(0.2);
        EXPECT_TRUE(showsPicture("loading_cover_800x480.png")) << c.seconds;
    }
}

TEST_F(LoadScreen, OfAClosedServerShowsItsNoticeAndNoStartButton) {
    server.script("/login_status/", {{R"({"return_code":1,"data":{"notice":"维护中"}})"}});
    launchToCover();
    EXPECT_TRUE(shows("提示") && shows("维护中"));
    tapText("知道了");
    EXPECT_FALSE(showsPicture(kStartButton));
    // A closed server ends the sequence at once: the version check is never sent, not even after
    // the notice is dismissed.
    EXPECT_THAT(server.takeNames(), ElementsAre("/login_status/"));
}

TEST_F(LoadScreen, OfAnOldVersionLeadsToTheDownloadAndNoFurther) {
    server.script("/upgrade/", {{R"({"return_code":1,"data":{"url":"http://new"}})"}});
    launchToCover();
    EXPECT_TRUE(shows("发现新版本，请点击确定及时更新！"));
    tapPicture("yes_3.png");
    game().wait(0.5);
    EXPECT_TRUE(shows("http://new"));
    EXPECT_FALSE(shows("发现新版本") || showsPicture(kStartButton));
}

TEST_F(LoadScreen, KeepsAWayOnAfterAPassportReplyThatSaysNothing) {
    server.script("/passport_publish/login.sa", {{"{}"}});
    launchToCover();
    submitLogin();
    // The typed name has no domain, so the account suffix is added before it is sent.
    EXPECT_EQ(server.takeRequests().back().parameters.at("user"), "my-name@vantrel.local");
    EXPECT_FALSE(shows(WaitLayer::kPleaseWait));
    EXPECT_TRUE(showsPicture(kStartButton));
}

TEST_F(LoadScreen, TakesItsRefusalsAwayOnceTheAccountIsTaken) {
    // The replies are used up in order. The attempt with empty fields is refused without asking
    // the server, so the first reply is left for the first filled-in login.
    server.script("/passport_publish/login.sa", {{R"({"hret":1,"detail":"账号或密码错误"})"},
                                                 {R"({"hret":0,"passport":"my-name@vantrel.local","md5":"m5"})"}});
    launchToCover();
    tapPicture(kStartButton);
    tapPicture("account_button_login_0.png");
    tapPicture("button_exit_0.png");
    submitLogin();
    // Both refusals are on screen together here, so the successful login has to clear more than
    // the latest one.
    EXPECT_TRUE(shows("您输入的用户或密码长度不合法") && shows("账号或密码错误"));
    submitLogin();
    EXPECT_FALSE(shows("您输入的用户或密码长度不合法") || shows("账号或密码错误"));
}

TEST_F(LoadScreen, TakesNoTouchWhileItWaitsAndGivesUpAfterAMinute) {
    launchToCover();
    WaitLayer::addWaitLayer("first");
    game().skip(30);
    // Replaces the first notice and starts a new minute. After 59 more seconds 89 have passed
    // since the first one, and the game must still be waiting.
    WaitLayer::addWaitLayer("second");
    // The start button lies under the notice, and its still being there afterwards shows that the
    // tap did nothing.
    tapPicture(kStartButton);
    game().skip(59);
    EXPECT_TRUE(shows("second") && showsPicture(kStartButton));
    EXPECT_FALSE(shows("first") || shows("服务器繁忙"));
    game().skip(1.5);
    EXPECT_TRUE(shows("服务器繁忙，请稍后连接重试"));
    EXPECT_FALSE(shows("second"));
}

class CarrierScreen : public LoadScreen {
protected:
    CarrierScreen() : LoadScreen({.type = "QRVN"}) {}
};

TEST_F(CarrierScreen, KeepsItsButtonsThroughAReloadAndHidesThemForALogin) {
    // The first version check fails, and the box's button runs it again and gets the second reply.
    server.script("/upgrade/", {{"", 500}, {R"({"return_code":0})"}});
    launchToCover();
    tapPicture("yes_3.png");
    game().wait(0.5);
    EXPECT_TRUE(showsPicture("carrier_help_0.png"));
    submitLogin();
    EXPECT_FALSE(showsPicture("carrier_help_0.png"));
}

using Login = GameTest;

TEST_F(Login, NamesEachStepOnTheWayToTheTown) {
    town::rememberAccount(world().install("starter"));
    game().launch();
    std::vector<std::string> seen;
    // Goes frame by frame because a caption may be up only briefly. A text is noted when it
    // differs from the last one noted, so a caption that lasts many frames counts once and one
    // that comes back would show.
    for (int frame = 0; frame < 200; ++frame) {
        game().frame();
        for (const char* text : {WaitLayer::kPleaseWait, "登录服务器", "加载地图", "读取数据"}) {
            if (shows(text) && (seen.empty() || seen.back() != text)) seen.push_back(text);
        }
    }
    EXPECT_THAT(seen, ElementsAre("请稍后...", "登录服务器", "加载地图", "读取数据"));
    EXPECT_NE(hub().getMap_layer(), nullptr);
}

TEST_F(Login, StartsOverWhenTheJavaSideSwitchesTheAccount) {
    logIn("starter");
    // Must be ignored. The command that works is spelled "swichAccount", so correcting the
    // spelling on this side alone would break the switch.
    ShareClass::getInstance()->runCommand("switchAccount");
    EXPECT_FALSE(game().waitUntil([] { return showsPicture("loading_cover_800x480.png"); }, 1));
    ShareClass::getInstance()->runCommand("swichAccount");
    EXPECT_TRUE(game().waitUntil([] { return showsPicture(kStartButton); }, 1));
}

TEST_F(Login, AReplayThatFailsToLoadKeepsItsPictureMovingAndLeadsHome) {
    logIn("raided");
    // Stopped before the replay is asked for, so that its loading is sure to fail.
    world().server().stop();
    hub().battleRecordVideo(0);
    // The line pictures have to appear in this order, each within half a second of the one before.
    // Going from 4 to 1 shows that the animation starts over instead of stopping.
    for (const char* picture : {"load.png", "loading_line_2.png", "loading_line_4.png", "loading_line_1.png"}) {
        EXPECT_TRUE(game().waitUntil([=] { return showsPicture(picture); }, 0.5f)) << picture;
    }
    // The way home loads the town again and needs the server back before the button is pressed.
    ASSERT_TRUE(world().server().start());
    tapPicture("yes_3.png");
    EXPECT_TRUE(town::await(game()));
}

}  // namespace
