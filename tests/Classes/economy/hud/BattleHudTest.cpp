/*
 * Plays battles through the screen and checks the battle HUD: the strip of troop and spell cards,
 * the button for the next opponent and the end of a battle. Supplies go in before enter(), which
 * builds the strip from them.
 */
#include "Classes/support/BattleTest.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/hud/FightLayer.h"

using namespace engine;
using namespace testing;

namespace {

class BattleHud : public BattleTest {
protected:
    BattleHud() { field.add("barracks", {40, 40}); }

    // Cards lie 92 apart, the first centred at x 54, so slot 2 is tapped at 238. This is a screen
    // position and takes no account of scrolling.
    void tapCard(int slot) { game().tap({54 + 92 * slot, 60}); }
};

TEST_F(BattleHud, EndingABattleThatHasJustEndedStillShowsItsResult) {
    field.supply("swordman", 1);
    enter();
    const auto swordman = drop("swordman", {10, 10});
    panelHost().addmessageLayer(Question::EndBattle);
    // Kills the only troop while the question is still open, so the confirmation below asks to end
    // a battle that is already over.
    swordman->attacked(kTough);
    tapPicture("Retain_2.png");
    game().wait(3.2);
    EXPECT_EQ(hub().getGamePlace(), GamePlace::Search);
    EXPECT_TRUE(shows("投入兵力"));
    EXPECT_TRUE(shows("-20"));
    EXPECT_TRUE(shows("x1"));
}

TEST_F(BattleHud, NextIsRefusedToAPlayerWhoCannotPayForIt) {
    hub().setFindBattleIron(501);
    enter();
    EXPECT_TRUE(shows("501"));
    tapPicture("fight_next_0.png");
    EXPECT_FALSE(hub().getisFightingOver());
}

TEST_F(BattleHud, AnUnknownKindLeavesItsSlotEmpty) {
    field.supply("worker", 1).supply("tank", 1).supply("skill_1", 1);
    enter();
    tapCard(2);
    EXPECT_EQ(hub().getbattleArm()->name, "skill_1");
    tapCard(0);
    // The worker holds slot 0 without a card, so tapping there must keep the earlier choice.
    EXPECT_EQ(hub().getbattleArm()->name, "skill_1");
}

TEST_F(BattleHud, OnlyALongStripScrollsAndItSettlesWithinItsBounds) {
    const auto restAfterDrag = [&](float from, float to) {
        game().drag({from, 60}, {to, 60}, 0.2f);
        game().wait(0.5);
        return hub().getFightLayer()->position().x;
    };
    for (const char* kind : {"swordman", "rifleman", "engineer", "tank", "bomber", "airship", "skill_1", "skill_2"})
        field.supply(kind, 1);
    enter();
    EXPECT_EQ(restAfterDrag(760, 40), 0);
    // Eight cards fit without scrolling; the ninth makes the strip long enough to move.
    field.supply("skill_3", 1);
    enter();
    EXPECT_FLOAT_EQ(restAfterDrag(760, 40), -0.792f * 800);
    // The strip now rests 633.6 to the left, so the ninth card, at 54 + 92 * 8 = 790, shows near
    // 156, within reach of the tap for slot 1.
    tapCard(1);
    EXPECT_EQ(hub().getbattleArm()->name, "skill_3");
    EXPECT_EQ(restAfterDrag(40, 760), 0);
    EXPECT_THAT(hub().usedArmyVector, IsEmpty());
}

}  // namespace
