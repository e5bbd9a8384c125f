/*
 * Drives the shared panel host directly and checks the effects of its calls: which popups stand
 * open, whether the HUD menu is enabled, which HUD a place gets, and what ends up in the shop
 * lists and clan figures. The host can be dropped and made again, while the state in hub()
 * outlives it, so a new scene takes its place and tutorial flag from there. Time is stepped by
 * hand, which lets a test look at an action before it has run.
 */
#include "Classes/support/PanelTest.h"
#include "dialog/LoadingLayer.h"
#include "economy/hud/HomeHud.h"
#include "economy/hud/LumoBuildGameFriend.h"
#include "economy/hud/LumoBuildGameMenu.h"
#include "economy/hud/LumoBuildGameTutorials.h"
#include "economy/shop/Labels.h"

using namespace engine;
using namespace testing;

namespace {

class PanelHost : public PanelTest {
protected:
    static Node* hud() { return panelHost().getHudContainer()->child(LumoBuildLayer::kHomeHud); }
    static bool isPaused() { return !hud()->child<Menu>(homeHud::kMenu)->isEnabled(); }
    // The order matters. The place and the tutorial flag must be set before initLumoBuild, which
    // picks the HUD by them, and the old host must leave the scene before the shared pointer is
    // cleared, since panelHost() gives a new one from then on.
    static void newScene(GamePlace place, bool inTutorial) {
        hub().setGamePlace(place);
        hub().setIstutoral(inTutorial);
        panelHost().removeFromParent();
        LumoBuildLayer::setshareLumoBuildNull();
        scene().addChild(&panelHost())->initLumoBuild();
    }
};

TEST_F(PanelHost, IsMadeAnewOnceItHasGone) {
    LumoBuildLayer::setshareLumoBuildNull();
    // This host is never added to a scene, so a single Director step is enough for it to expire.
    // The next panelHost() call has to make another rather than return the dead one.
    const Weak<LumoBuildLayer> unowned = &panelHost();
    Director::step(0);
    ASSERT_TRUE(unowned.expired());
    EXPECT_EQ(panelHost().getPopupContainer()->childCount(), 0);
}

TEST_F(PanelHost, PausesAtHomeUntilFewerThanTwoPopupsRemain) {
    newScene(GamePlace::Home, false);
    panelHost().addenterShopLayer();
    panelHost().addMessageLayer(0, 5);
    panelHost().addmessageLayer(Question::LeaveClan);
    panelHost().addmessageLayer(Question::EndBattle);
    // Four openings leave three popups because the two questions take up one place.
    EXPECT_EQ(popups().childCount(), 3);
    EXPECT_TRUE(isPaused());

    panelHost().removemessageLayer();
    // Two popups are left here, so the pause holds. The next call, which differs only in its
    // capital M, leaves one and lifts it.
    EXPECT_TRUE(isPaused());
    panelHost().removeMessageLayer();
    EXPECT_FALSE(isPaused());

    hub().setGamePlace(GamePlace::Search);
    panelHost().addmessageLayer(Question::EndBattle);
    EXPECT_FALSE(isPaused());
}

TEST_F(PanelHost, PopsOnlyForTheFirstPanel) {
    panelHost().addMessageLayer(0, 5);
    EXPECT_EQ(popups().runningActionCount(), 1);
    runSeconds(0.5f);
    panelHost().addmessageLayer(Question::LeaveClan);
    // The opening action runs on the container, not on the panel, so a second panel joining the
    // first must not start it again.
    EXPECT_EQ(popups().runningActionCount(), 0);
}

TEST_F(PanelHost, ChoosesTheHudAndRebuildsTheShopListsForEachScene) {
    hub().setBuilderCfg(json(R"({"data":{"shop":{"shield":7,"army":[
        {"showname":"兵营","type":"military","name":"barracks","pic":"b.png","status":2},{"name":"camp"}]}}})"));
    hub().shopTreasureVector.resize(3);

    newScene(GamePlace::Home, true);
    EXPECT_TRUE(dynamic_cast<LumoBuildGameTutorials*>(hud()));
    newScene(GamePlace::Friend, false);
    EXPECT_TRUE(dynamic_cast<LumoBuildGameFriend*>(hud()));
    newScene(GamePlace::Home, false);
    EXPECT_TRUE(dynamic_cast<LumoBuildGameMenu*>(hud()));

    // Three scenes have been built by now, yet there are still two entries, so the lists are
    // refilled and not appended to. Missing fields become empty or 0. A shield entry that is no
    // list and a treasure entry that is absent both give an empty list, even over old contents.
    EXPECT_THAT(hub().shopArmyVector,
                ElementsAre(FieldsAre("兵营", "military", "barracks", "b.png", 2), FieldsAre("", "", "camp", "", 0)));
    EXPECT_THAT(hub().shopShieldVector, IsEmpty());
    EXPECT_THAT(hub().shopTreasureVector, IsEmpty());
}

TEST_F(PanelHost, RollsANumberInShrinkingStepsAndStopsOnTheTarget) {
    const struct {
        int from, to;
        // The first step grows with the distance: 99 away moves by 1, 150 by 11 and 1500 by 111,
        // which gives 1389. The text is compared before any time runs, so that step is taken
        // within the call itself.
        const char* firstStep;
    } cases[] = {{100, 100, "100"}, {0, 99, "1"}, {0, 150, "11"}, {1500, 0, "1389"}};
    Label* label = scene().addChild(getNameLable(""));
    for (const auto& c : cases) {
        panelHost().RollLLabel(label, c.from, c.to);
        EXPECT_EQ(label->text(), c.firstStep);
        runSeconds(60);
        EXPECT_EQ(label->text(), std::to_string(c.to));
        EXPECT_EQ(label->runningActionCount(), 0);
    }
}

TEST_F(PanelHost, ShowsOneSpinnerWhichGoesWithTheSocialWindow) {
    LoadingLayer::addLoadLayer();
    LoadingLayer::addLoadLayer();
    EXPECT_NE(scene().child(LoadingLayer::kTag), nullptr);
    // A single removal clears the spinner although it was asked for twice, so the second request
    // cannot have stacked another. No social window needs to be open for this.
    panelHost().removelimitLayer();
    EXPECT_EQ(scene().child(LoadingLayer::kTag), nullptr);
}

TEST_F(PanelHost, TakesTheClansFiguresFromItsNews) {
    connect();
    hub().setClan_auth(kClanMember);
    server.accept("clan.refresh", R"({"clan_info":{"clan_flag":4,"clan_name":"北风","clan_total_cup":900}})");
    panelHost().addNotifyLayer();
    settle();
    EXPECT_EQ(hub().clanInfo.clan_name, "北风");
    EXPECT_EQ(hub().clanInfo.flag, 4);
    EXPECT_EQ(hub().clanInfo.total_cup, 900);
}

}  // namespace
