/*
 * Tests the row of action buttons under a selected object: which actions it offers, and when a
 * press on it counts. Selecting an object sends the old row out and brings a new one in, which
 * takes game time, so startSelecting leaves the change under way and select waits for it to
 * finish. Taps go to fixed points or pictures, so the number of buttons in a row decides what lies
 * under a point.
 */
#include "building/BuildHandleLayer.h"

#include "Classes/support/TownTest.h"
#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace testing;
using enum BuildMenuAction;

namespace {

// Button centres 89 apart around x = 400. The middle one holds for rows of three, while the outer
// two would miss in a row of two.
constexpr Vec2 kLeftOfThree{311, 38}, kMiddle{400, 38}, kRightOfThree{489, 38};

class ActionMenu : public TownTest {
protected:
    static void startSelecting(Tile corner) {
        hub().setTouchSprite(objectAt(corner));
        hub().sendMsgPopBuilderMenu(objectAt(corner));
    }
    void select(Tile corner) {
        startSelecting(corner);
        game().wait(0.7);
    }
    // Press and release are sent separately, so that a test can change the selection between them.
    static void finger(TouchDispatcher::Phase phase, Vec2 point) {
        const TouchDispatcher::Finger fingers[] = {{0, point}};
        TouchDispatcher::dispatch(phase, fingers);
    }
};

TEST_F(ActionMenu, OffersWhatFitsTheObjectAndItsState) {
    logIn("developed");
    hub().setClan_auth(kClanMember);
    upgrade(objectAt({18, 18}));
    // Work with no countdown can be cancelled but not finished with gems, so its row lacks that
    // button.
    objectAt({21, 14})->getSpriteModel()->setProperty("state", "building");  // without a countdown

    const struct {
        Tile corner;
        std::vector<BuildMenuAction> row;
    } cases[] = {
        {{25, 25}, {Info, Upgrade}},
        {{18, 18}, {Info, CancelWork, FinishWithGems}},
        {{21, 14}, {Info, CancelWork, HeroAltar}},
        {{14, 18}, {Info, Upgrade, CollectOil}},
        {{14, 25}, {Info, Upgrade, CollectIron}},
        {{34, 17}, {Info, Upgrade, Laboratory}},
        {{34, 21}, {Info, Upgrade, Spells}},
        {{22, 29}, {Info, Upgrade, AskClanTroops, ClanWindow}},
        {{28, 10}, {Info}},
        {{33, 33}, {Info, Remove}},
        {{6, 9}, {Remove}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actionsFor(*objectAt(c.corner)), c.row) << objectAt(c.corner)->getSpriteModelName();
    }

    hub().setClan_auth(kNoClanRole);
    EXPECT_THAT(actionsFor(*objectAt({22, 29})), ElementsAre(Info, Upgrade, ClanWindow));
    // On a friend's map only Info is left, and an object that offers nothing but Remove gets an
    // empty row.
    hub().setGamePlace(GamePlace::Friend);
    EXPECT_THAT(actionsFor(*objectAt({21, 14})), ElementsAre(Info));
    EXPECT_THAT(actionsFor(*objectAt({6, 9})), IsEmpty());
}

TEST_F(ActionMenu, ARowOnItsWayOutTakesNoPress) {
    using Phase = TouchDispatcher::Phase;
    logIn("starter");
    select({27, 21});
    finger(Phase::Began, kLeftOfThree);
    // The press began on the old row, which is now leaving. Neither its release nor a complete
    // second press may open the panel.
    startSelecting({21, 16});
    finger(Phase::Ended, kLeftOfThree);
    finger(Phase::Began, kLeftOfThree);
    finger(Phase::Ended, kLeftOfThree);
    EXPECT_FALSE(panelHost().hasOpenPanel());
}

TEST_F(ActionMenu, ARowUnderAPanelTakesNoPress) {
    logIn("starter");
    select({14, 32});
    panelHost().addFightChoiceLayer();
    game().tap(kMiddle);
    EXPECT_EQ(hub().getBusy_worker(), 0);
}

TEST_F(ActionMenu, WorkThatHasEndedCannotBeHurried) {
    logIn("busy");
    select({21, 16});
    game().skip(31);
    const int gems = hub().getGem();
    select({21, 16});
    // The stale button must still be in view, or the tap below would hit nothing and prove
    // nothing.
    ASSERT_TRUE(Screen().showsPicture("finishnow_0.png"));
    game().tap(kRightOfThree);
    EXPECT_EQ(hub().getGem(), gems);
    // The level shows that the upgrade did end by itself, once.
    EXPECT_EQ(levelOf(objectAt({21, 16})), 2);
}

TEST_F(ActionMenu, AClearingEndsOnlyItsOwnSelection) {
    logIn("busy");
    select({27, 26});
    game().skip(21);
    // Makes sure that the clearing has ended, since otherwise the selection was never at risk.
    ASSERT_EQ(objectAt({26, 31}), nullptr);
    EXPECT_EQ(tileMapSprite.get(), objectAt({27, 26}));
    // The selection is held in two places, and both must still name the object.
    EXPECT_EQ(selected(), objectAt({27, 26}));
}

TEST_F(ActionMenu, ClanTroopsCanBeAskedForOnceTheCountdownHasRunOut) {
    logIn("starter");
    hub().setClan_auth(kClanMember);
    hub().setclan_request(hub().getServerTime() + 10);
    select({26, 15});
    EXPECT_TRUE(shows("10s"));
    tapPicture("requesttroops_0.png");
    EXPECT_TRUE(shows("无法重复发送求援信息"));
    EXPECT_FALSE(shows("求援信息已发出"));

    game().wait(1);
    select({26, 15});
    // The countdown runs out while this row is already open, so the open row has to notice it
    // without a new selection.
    game().wait(10);
    tapPicture("requesttroops_0.png");
    EXPECT_TRUE(shows("求援信息已发出"));
}

TEST_F(ActionMenu, TheTutorialLetsOnlyItsButtonThrough) {
    logIn("starter");
    select({27, 21});
    tutorial().isScriptRunning = true;
    tutorial().shiledType = GameScript::kActionMenu;
    // Names the one button that is let through by its action, not by its place in the row.
    tutorial().shiledIndex = static_cast<int>(Upgrade);
    panelHost().addIndicatorLayer({});

    game().tap(kLeftOfThree);
    EXPECT_FALSE(shows("等级"));
    game().tap(kMiddle);
    EXPECT_TRUE(shows("是否升级兵营到3级 ?"));
    // The permitted press also takes the arrow away.
    EXPECT_EQ(panelHost().popup(LumoBuildLayer::kArrow), nullptr);
    tapPicture("button_exit_0.png");
    // The tutorial still blocks the dialog's exit button, so the question stays.
    EXPECT_TRUE(shows("是否升级兵营到3级 ?"));
}

}  // namespace
