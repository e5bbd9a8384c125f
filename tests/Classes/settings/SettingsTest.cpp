/*
 * Works the settings panels by touch and checks what the screen shows afterwards. The fixture logs
 * in with the starter town, and a derived fixture does the same under another channel, which adds
 * a button for switching accounts. Waits follow the drags whose final position matters, because
 * texts go on moving after the finger has left.
 */
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "settings/SetLayer.h"
#include "support/GameTest.h"

using namespace engine;

namespace {

bool showsPicture(std::string_view name) { return Screen().showsPicture(name); }

class Settings : public GameTest {
protected:
    explicit Settings(ChannelSettings channel = {}) : GameTest(std::move(channel)) { logIn("starter"); }

    static float bottomOf(const char* text) { return Screen().matching(Screen::Kind::Text, text).at(0).box.y; }
};

TEST_F(Settings, AShortTextSpringsBackAndALongOneStopsAtItsEnd) {
    // Drags 280 upward and returns the text's height after half a second, when a spring back is
    // over.
    const auto pull = [this](const char* text, float x) {
        game().drag({x, 100}, {x, 380}, 0.3f);
        game().wait(0.5);
        return bottomOf(text);
    };
    panelHost().addSetLayer(SetLayer::kAbout);
    game().wait(0.5);
    const float atRest = bottomOf("感谢您的游玩");
    // Not done through pull, because the text must be seen displaced before it springs back.
    game().drag({400, 100}, {400, 380}, 0.3f);
    EXPECT_GT(bottomOf("感谢您的游玩"), atRest + 5);
    EXPECT_NEAR(pull("感谢您的游玩", 400), atRest, 0.1f);

    panelHost().removeSetLayer();
    panelHost().addSetLayer(SetLayer::kHelp);
    game().wait(0.5);
    const float clipped = bottomOf("【建设】");
    EXPECT_NEAR(pull("【建设】", 60), clipped, 0.1f) << "the frame's edge does not scroll";
    // The first pull brings the text to its end, so the second must leave it there.
    const float atEnd = pull("【建设】", 400);
    EXPECT_GT(atEnd, clipped);
    EXPECT_NEAR(pull("【建设】", 400), atEnd, 0.1f);
}

TEST_F(Settings, TheCarouselTurnsBothWaysAndOnlyUseApplies) {
    panelHost().addSettingLayer();
    tapPicture("CJ_Set_0.png");
    tapPicture("bj_jt_2.png");
    EXPECT_TRUE(showsPicture("indesname_2.png"));
    // Single steps meet both expectations only on a ring of three: 0 goes back to 2, then two
    // steps the other way pass 0 and reach 1.
    tapPicture("bj_jt_0.png");
    tapPicture("bj_jt_0.png");
    EXPECT_TRUE(showsPicture("indesname_1.png"));
    EXPECT_NEAR(Screen().matching(Screen::Kind::Picture, "indes_1.png").at(0).box.center().x, 400, 1);
    // Leaves without applying, so the background in use is still 0.
    tapPicture("button_exit_0.png");
    EXPECT_FALSE(panelHost().hasOpenPanel());
    EXPECT_EQ(hub().getNowUseBackground(), 0);
}

class CarrierSettings : public Settings {
protected:
    // The channel goes in through the constructor because the base already logs in there.
    CarrierSettings() : Settings({.type = "QRVN"}) {}
};

TEST_F(CarrierSettings, AskBeforeLeavingTheAccount) {
    panelHost().addSettingLayer();
    tapPicture("Public_pictures/Channel/Pim/channel_0.png");
    EXPECT_TRUE(shows("是否切换账户"));
    tapPicture("Retain_0.png");
    EXPECT_FALSE(shows("是否切换账户"));

    tapPicture("Public_pictures/Channel/Pim/channel_0.png");
    tapPicture("Retain_2.png");
    EXPECT_TRUE(game().waitUntil([] { return showsPicture("login_0.png"); }));
}

}  // namespace
