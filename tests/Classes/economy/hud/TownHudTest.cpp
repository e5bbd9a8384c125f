/*
 * Builds the town HUD through the host, presses its buttons and reads back its bars, badges,
 * shield clock and task panel. Most state is put into hub() first and reaches the widgets when the
 * HUD is built or refreshed, so a change made later needs the matching refresh call. Presses start
 * animations, and whether a test waits for them decides which state it sees.
 */
#include "Classes/support/PanelTest.h"
#include "core/Notifications.h"
#include "economy/hud/HomeHud.h"
#include "economy/hud/LumoBuildGameMenu.h"
#include "economy/hud/MainTaskPanel.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace homeHud;
using namespace testing;

namespace {

class TownHud : public PanelTest {
protected:
    // Gives null when the HUD at hand has no widget with that tag. button() does not check for
    // this, so it may only be asked for buttons that exist.
    static Node* widget(int tag) { return panelHost().getHudContainer()->find({LumoBuildLayer::kHomeHud, tag}); }
    static ImageItem* button(int tag) { return widget(kMenu)->child<ImageItem>(tag); }
    static void pressAndWait(int tag) {
        tap(button(tag));
        runSeconds(1);
    }
};

TEST_F(TownHud, ABarWithoutALimitIsEmpty) {
    // There is experience but no limit to measure it against, the case in which a plain ratio
    // would divide by zero.
    hub().setExp(5);
    for (GamePlace place : {GamePlace::Home, GamePlace::Friend}) {
        hub().setGamePlace(place);
        panelHost().getHudContainer()->removeAllChildren();
        panelHost().initLumoBuild();
        runSeconds(1);
        // A bar that this place's HUD does not have counts as empty.
        for (int bar : {kExperienceBar, kIronBar, kOilBar})
            EXPECT_EQ(widget(bar) ? widget(bar)->scaleX() : 0, 0) << bar;
    }
}

TEST_F(TownHud, TheColumnWorksAndShowsItsBadgesOnlyWhenUnfolded) {
    panelHost().initLumoBuild();
    hub().setShowBattlerecordIndex(2);
    hub().messageVector.resize(1);
    panelHost().UpdatePlayInfo();
    // There is something to count already, but a folded column keeps its badges hidden.
    EXPECT_FALSE(widget(kRecordsBadge)->isVisible());

    tap(button(kFold));
    // The second tap comes while the column is still unfolding and must be ignored. If it counted,
    // the column would fold again and the shop button would stay disabled after the wait.
    tap(button(kFold));
    EXPECT_FALSE(button(kShop)->isEnabled());
    runSeconds(1);
    EXPECT_TRUE(button(kShop)->isEnabled());
    EXPECT_GT(distance(button(kShop)->position(), button(kFold)->position()), 50);
    // Two battle records and one message add up to 3.
    EXPECT_EQ(textOf(widget(kRecordsBadge)), "3");
    EXPECT_FALSE(widget(kAchievementBadge)->isVisible());

    panelHost().tidyHud();
    runSeconds(1);
    EXPECT_FALSE(button(kShop)->isEnabled());
    EXPECT_EQ(button(kShop)->opacity(), 0);
    EXPECT_FALSE(widget(kRecordsBadge)->isVisible());
}

TEST_F(TownHud, CountsTheShieldDown) {
    panelHost().initLumoBuild();
    EXPECT_EQ(textOf(widget(kShield)), "None");
    hub().setProtect_time(125);
    panelHost().SetPropter();
    runSeconds(2.5f);
    // 125 seconds are 2m:5s, and in 2.5 seconds the clock has ticked twice, which leaves 123.
    EXPECT_EQ(textOf(widget(kShield)), "2m:3s");
}

TEST_F(TownHud, ShakesTheChatButtonUntilToldToStop) {
    panelHost().initLumoBuild();
    Notifications::post("TalkingButtonTip");
    EXPECT_TRUE(hub().getisTalkingShaking());
    EXPECT_EQ(button(kChat)->runningActionCount(), 1);
    Notifications::post("StopTalkingButtonTip");
    EXPECT_EQ(button(kChat)->runningActionCount(), 0);
}

TEST_F(TownHud, TellsAnOpenTaskAndPaysAFinishedOneOnce) {
    connect();
    hub().mainTask = {"很长的说明", "短说明", "第一步", "gem", 20, kGoalInProgress, 1};
    panelHost().initLumoBuild();
    pressAndWait(kMainTask);
    EXPECT_THAT(textsOf(), IsSupersetOf({"第一步", "任务奖励:", "X 20", "很长的说明"}));
    // The rest of the HUD menu is blocked while the task panel is open.
    EXPECT_FALSE(button(kSignIn)->isEnabled());
    tap(windowSize().center());
    EXPECT_EQ(popups().childCount(), 0);

    hub().mainTask.state = kGoalClaimable;
    panelHost().refreshMainTaskLayer(hub().mainTask);
    // Refreshing twice with the same finished task must not put a second mark on the button's
    // picture.
    panelHost().refreshMainTaskLayer(hub().mainTask);
    EXPECT_EQ(button(kMainTask)->normalImage()->childCount(), 1);

    server.accept("main_task.award", R"({"main_task":{"title":"完","gift":"gem","state":-1}})");
    tapPicture("Missionfinish_0.png");
    // Pressed again before the reply has been handled. One request and 20 gems in all show that
    // the second press was dropped.
    tapPicture("Missionfinish_0.png");
    settle();
    EXPECT_EQ(hub().getGem(), 20);
    EXPECT_THAT(server.takeNames(), ElementsAre("main_task.award"));

    // That was the last task, so both the button and the panel go.
    runSeconds(1);
    EXPECT_FALSE(button(kMainTask)->isVisible());
    EXPECT_FALSE(panelHost().getTownHud()->taskPanel().isTaskPanelOpen());
    EXPECT_TRUE(button(kSignIn)->isEnabled());
}

// As when a HUD built before the reply to an earlier claim offered the same task again.
TEST_F(TownHud, ARefusedMainTaskPaysNothing) {
    connect();
    server.script("main_task.award", {{R"({"return_code": 2, "data": {"msg": "现在还不能领取这个奖励"}})"}});
    hub().mainTask = {"很长的说明", "短说明", "第一步", "gem", 50, kGoalClaimable, 6};
    panelHost().initLumoBuild();
    pressAndWait(kMainTask);
    tapPicture("Missionfinish_0.png");
    settle();
    // The reward is paid on the server's consent, not on the press, so a refusal leaves the gems
    // at 0 and shows its message.
    EXPECT_EQ(hub().getGem(), 0);
    EXPECT_THAT(textsOf(), Contains("现在还不能领取这个奖励"));
}

TEST_F(TownHud, InTheTutorialOnlyTheButtonPointedAtWorks) {
    hub().setIstutoral(true);
    tutorial().cleanScript();
    panelHost().initLumoBuild();

    tutorial().shiledIndex = kAttack;
    pressAndWait(kFold);
    // The right button alone is not enough: with the type still set to another kind of target, the
    // press is refused as well.
    tutorial().shiledIndex = kFold;
    tutorial().shiledType = GameScript::kActionMenu;
    pressAndWait(kFold);
    EXPECT_FALSE(button(kShop)->isEnabled());

    tutorial().shiledType = GameScript::kHudButtons;
    tap(button(kFold));
    // Checked without a wait, since in the tutorial the column can be used at once instead of
    // after its animation.
    EXPECT_TRUE(button(kShop)->isEnabled());
}

}  // namespace
