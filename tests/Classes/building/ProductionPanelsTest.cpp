/*
 * Plays the barracks and the spell factory panels with simulated fingers. The fixtures sign in
 * with a prepared town and keep the panel's building in a member, so that a test can compare the
 * screen with the building's own queue, the hub's stock and the server's copy. Barracks presses
 * are measured in pulses: an icon held down queues units again and again, in batches that grow.
 */
#include "Classes/support/UnitPanelTest.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

using Phase = TouchDispatcher::Phase;

constexpr char kSwordman[] = "button_head_1.png", kRifleman[] = "button_head_2.png", kBomb[] = "magic_da_1.png";
constexpr char kQuickFinish[] = "button_acceleration_0.png", kClose[] = "button_exit_0.png";
constexpr char kReduce[] = "button_reduce_0.png", kInfo[] = "info_0.png";
constexpr int kSwordmanPrice = 15;

// The constructor leaves the panel closed, since some tests set the oil or the tutorial flag
// before they call openPanel.
class Barracks : public UnitPanelTest {
protected:
    Barracks() { logIn("training"); }

    void openPanel() { barracks = open(kBarracks, &LumoBuildLayer::addBarracksLayer); }
    /// Lifts the finger half-way through the last pulse, and lets that end.
    void hold(const char* icon, int pulses) {
        // The first pulse comes with the touch and the others follow at intervals of kPulse, so n
        // pulses need a hold between n - 1 and n intervals long. Four pulses take 3.5 x 0.2167,
        // about 0.76 seconds.
        game().hold(pointOf(icon), (pulses - 0.5f) * kPulse);
        game().wait(0.3);
    }
    int queued() const { return barracks->getTrainingArmyNum(); }

    // An interval of 0.2 seconds plus one frame at 60 frames a second.
    static constexpr float kPulse = 0.2f + 1 / 60.f;
    TileMapSprite* barracks = nullptr;
};

TEST_F(Barracks, BatchesGrowWithTheHoldAndStopAtTheQueuesLimit) {
    // Pulses 1 to 4 bring one unit each, 5 to 9 three each and later ones eight: 4 + 5 x 3 = 19
    // after nine, 27 after ten. Twelve would make 43, but the queue stops at 30.
    const struct { int pulses, units; } holds[] = {{1, 1}, {4, 4}, {5, 7}, {9, 19}, {10, 27}, {12, 30}};
    openPanel();
    for (const auto& [pulses, units] : holds) {
        // Read afresh in each round, so whatever the cancelling at the end of the last round did
        // to the oil does not matter. The charge covers units that were queued, not the part of a
        // batch cut off by the limit.
        const int oil = hub().getOil();
        hold(kSwordman, pulses);
        EXPECT_EQ(queued(), units) << pulses;
        EXPECT_EQ(oil - hub().getOil(), units * kSwordmanPrice) << pulses;
        EXPECT_EQ(differencesFromServer(), "") << pulses;
        while (queued() > 0) barracks->cancelTraining("soldiers", "swordman");
    }
}

TEST_F(Barracks, AHoldEndsWhenTheFingerSlidesOffOrTheTouchIsCancelled) {
    openPanel();
    for (const Phase ending : {Phase::Moved, Phase::Cancelled}) {
        const int before = queued();
        finger(Phase::Began, pointOf(kSwordman));
        // Shorter than a pulse, so only the touch itself has queued a unit. The full second after
        // the ending event would add several more if the hold were still running.
        game().wait(0.1);
        finger(ending, pointOf(kRifleman));
        game().wait(1);
        finger(Phase::Ended, pointOf(kRifleman));
        game().frame();
        EXPECT_EQ(queued(), before + 1);
        EXPECT_EQ(differencesFromServer(), "");
    }
}

TEST_F(Barracks, AnotherIconWaitsForTheLastPulse) {
    openPanel();
    game().hold(pointOf(kSwordman), 0.05f);
    // This touch begins before the first icon's interval has run out, and it stays without effect
    // even though it lasts for several pulses.
    game().hold(pointOf(kRifleman), 1);
    EXPECT_EQ(queued(), 1);
}

TEST_F(Barracks, EveryButtonReportsAUnitQueuedAfterTheFingerLifted) {
    openPanel();
    for (const char* button : {kReduce, kClose, kInfo}) {
        if (!isOpen(LumoBuildLayer::kBarracks)) openPanel();
        hold(kSwordman, 1);
        finger(Phase::Began, pointOf(kSwordman));
        // No frame passes between touch and lift, which leaves a unit in the local queue that the
        // server has not heard of. The ASSERT_NE below makes sure of that gap, without which the
        // buttons would have nothing to report.
        finger(Phase::Ended, pointOf(kSwordman));
        game().wait(0.3);
        ASSERT_NE(differencesFromServer(), "");

        tapPicture(button);
        game().frame();
        EXPECT_EQ(differencesFromServer(), "") << button;
    }
}

TEST_F(Barracks, TheTotalAndTheQuickFinishFollowTheCampsRoom) {
    openPanel();
    hold(kSwordman, 9);
    const struct {
        const char* text;
        Color color;
    } totals[] = {{"部队总人数:  19/20", kBlack}, {"部队总人数:  20/20", {255, 127, 0}}, {"部队总人数:  21/20", kRed}};
    // Each round checks the total and then queues one more, so 19, 20 and 21 are seen and 22
    // remain at the end.
    for (const auto& [text, color] : totals) {
        ASSERT_NE(labelOf(text), nullptr) << text;
        EXPECT_EQ(labelOf(text)->color(), color) << text;
        hold(kSwordman, 1);
    }
    tapPicture(kQuickFinish);
    // With 22 units for 20 places the quick finish does nothing: queue and gems stay as they are.
    EXPECT_EQ(queued(), 22);
    EXPECT_EQ(hub().getGem(), 500);
}

TEST_F(Barracks, AQuickFinishWithoutTheGemsLeavesTheOfferOpen) {
    openPanel();
    hold(kSwordman, 2);
    hub().setGem(0);
    tapPicture(kQuickFinish);
    EXPECT_TRUE(shows("宝石不足"));
    EXPECT_FALSE(isOpen(LumoBuildLayer::kBarracks));
    // The offer has replaced the panel but still keeps touches from the map, and the two queued
    // units are not lost.
    EXPECT_FALSE(map().isTouchEnabled());
    EXPECT_EQ(queued(), 2);
}

TEST_F(Barracks, TheShortfallDialogBuysOneUnitOrGivesWayToAButton) {
    // One oil short of a single unit, which turns the price red and makes the press open the
    // shortfall dialog instead of queueing.
    hub().setOil(kSwordmanPrice - 1);
    openPanel();
    EXPECT_EQ(labelOf("15")->color(), kRed);

    hold(kSwordman, 3);
    ASSERT_TRUE(isOpen(LumoBuildLayer::kShortfall));
    // The tap on the info button closes the dialog, yet the page behind that button does not open.
    game().tap(pointOf(kInfo));
    EXPECT_FALSE(isOpen(LumoBuildLayer::kShortfall));
    EXPECT_FALSE(isOpen(LumoBuildLayer::kTroopLevelUp));

    hold(kSwordman, 1);
    tapPicture("button_acceleration_0.png");
    EXPECT_EQ(queued(), 1);
    EXPECT_FALSE(map().isTouchEnabled()) << "the panel is still open";
}

TEST_F(Barracks, TheQueueOutlivesAPanelThatTheOfferOfGemsHasSweptAway) {
    openPanel();
    hold(kSwordman, 2);
    spending().offerGems();
    // Both units finish in this time with no panel on the screen to drive the training.
    game().wait(11);
    EXPECT_EQ(hub().getAllArmySpace(), 2);
}

TEST_F(Barracks, TheTutorialStopsAtTwentyAndAllowsOnlyTheQuickFinish) {
    tutorial().isScriptRunning = true;
    openPanel();
    hold(kSwordman, 5);
    EXPECT_NE(labelOf("7/20"), nullptr);
    // At seven units even the quick finish is refused; it works once the queue has reached twenty.
    for (const char* button : {kQuickFinish, kReduce, kInfo, kClose}) tapPicture(button);
    EXPECT_EQ(queued(), 7);
    EXPECT_TRUE(panelHost().popup(LumoBuildLayer::kBarracks)->isVisible());

    // Ten pulses would add 27 to the seven, so the goal cuts the hold short.
    hold(kSwordman, 10);
    EXPECT_EQ(queued(), 20);
    EXPECT_FALSE(Screen().showsPicture("jc_3.png"));
    tapPicture(kQuickFinish);
    EXPECT_EQ(hub().getAllArmySpace(), 20);
}

TEST_F(Barracks, TheTutorialsGoalEndsTheBatchThatReachesIt) {
    tutorial().isScriptRunning = true;
    openPanel();
    const int oil = hub().getOil();
    hold(kSwordman, 10);  // nineteen after nine pulses, and then a batch of eight
    EXPECT_EQ(queued(), 20);
    // The batch of eight is trimmed to the one unit still wanted, and 20 x 15 = 300 oil is
    // charged, not the price of 27.
    EXPECT_EQ(oil - hub().getOil(), 20 * kSwordmanPrice);

    hold(kSwordman, 1);
    EXPECT_EQ(queued(), 20);
    tapPicture(kQuickFinish);
    EXPECT_EQ(hub().getAllArmySpace(), 20);
}

// Unlike Barracks, this fixture opens its panel at once, so the tests can start with a touch.
class SpellFactory : public UnitPanelTest {
protected:
    SpellFactory() {
        logIn("spell-making");
        factory = open(kFactory, &LumoBuildLayer::addSkillLayer);
    }

    TileMapSprite* factory = nullptr;
};

TEST_F(SpellFactory, ATapBuysOneSpellUnlessItLeavesTheIconOrTheFactoryIsFull) {
    const Vec2 icon = pointOf(kBomb);
    finger(Phase::Began, icon);
    finger(Phase::Moved, icon + Vec2{0, 80});
    finger(Phase::Moved, icon);
    finger(Phase::Ended, icon);
    EXPECT_EQ(factory->getTrainingMagicNum(), 0);

    // Spells do not repeat: a whole second of holding buys one.
    game().hold(icon, 1);
    EXPECT_EQ(factory->getTrainingMagicNum(), 1);
    // The first tap fills the second and last place, the next one is refused and costs nothing,
    // which leaves 40000 - 3000 = 37000 iron.
    for (int tap = 0; tap < 2; ++tap) game().tap(icon);
    EXPECT_EQ(factory->getTrainingMagicNum(), 2);
    EXPECT_EQ(hub().getIron(), 40000 - 2 * 1500);
    EXPECT_EQ(labelOf("技能总数量: 2/2")->color(), kRed);
}

TEST_F(SpellFactory, ACancelConfirmedTooLateRefundsNothing) {
    tapPicture(kBomb);
    tapPicture(kReduce);
    // The spell is finished while the question is still open, so the confirmation finds nothing to
    // cancel. The spell stays in stock and its 1500 iron stays spent.
    game().skip(61);
    tapPicture("Retain_2.png");
    EXPECT_EQ(hub().getAllMagicSpace(), 1);
    EXPECT_EQ(hub().getIron(), 40000 - 1500);
    EXPECT_FALSE(isOpen(LumoBuildLayer::kQuestion));
    EXPECT_FALSE(map().isTouchEnabled());
}

TEST_F(SpellFactory, TheQuickFinishMakesTheWholeQueue) {
    tapPicture(kBomb);
    tapPicture("magic_da_2.png");
    tapPicture(kQuickFinish);
    game().frame();
    EXPECT_EQ(hub().getAllMagicSpace(), 2);
    EXPECT_LT(hub().getGem(), 5);
    // The quick finish that empties the queue also closes the panel, and the map takes touches
    // again.
    EXPECT_TRUE(map().isTouchEnabled());
    EXPECT_EQ(differencesFromServer(), "");
}

}  // namespace
