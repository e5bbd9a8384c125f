/*
 * Opens the campaign popup with a given list of stars per level and checks its level list and its
 * search for opponents. open() caches the stars in the hub before it builds the popup, then keeps
 * pointers to the two parts that the helpers read. Those pointers last only until the next open().
 */
#include "Classes/support/PanelTest.h"
#include "data/DataManager.h"
#include "economy/shop/LumoBuildTollgateleft.h"
#include "storage/KeyValueStore.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace testing;

namespace {

class FightChoice : public PanelTest {
protected:
    FightChoice() { KeyValueStore::shared().setBool("level_fight", true); }

    void open(Json stars) {
        // Lets a test call open() repeatedly: the old popup goes before the new one is built.
        panelHost().removeFightChoiceLayer();
        hub().setMissionDataCache(std::move(stars));
        panelHost().addFightChoiceLayer();
        const auto& parts = panelHost().popup(LumoBuildLayer::kCampaign)->children();
        list_ = parts[1];
        finder_ = parts[2];
    }
    // Counts from the end: 1 is the attack menu, 2 the menu of levels.
    Node* menu(int fromEnd) const { return list_->children()[list_->childCount() - fromEnd]; }
    MenuItem* level(int index) const { return menu(2)->child<MenuItem>(index); }
    bool offersAttack() const { return menu(1)->isVisible(); }
    bool canSearch() const { return finder_->find<MenuItem>({0, 2, 0})->isEnabled(); }

    Node *list_ = nullptr, *finder_ = nullptr;
};

TEST_F(FightChoice, ListsTheLevelsReachedAndSelectsOneAtATime) {
    open(Json::array({3, 3, 2, 0}));
    // 3 + 3 + 2 + 0 stars make 8.
    EXPECT_THAT(textsOf(), AllOf(IsSupersetOf({"1", "3", "8/150"}), Not(Contains("4")), Not(Contains("试炼"))));
    EXPECT_FALSE(offersAttack());

    tap(level(1));
    EXPECT_FALSE(hub().getisSendSkillBooks());
    tap(level(2));
    // Level 2 has two stars and sets the flag; level 1, with all three, did not.
    EXPECT_TRUE(hub().getisSendSkillBooks());
    EXPECT_TRUE(level(1)->isEnabled());
    // A second tap on the selected level clears the selection, and the attack button goes with it.
    tap(level(2));
    EXPECT_FALSE(offersAttack());

    tap(level(3));
    tapPicture("attack_button_0.png");
    EXPECT_EQ(hub().getMissionIndex(), 3);
}

TEST_F(FightChoice, CountsAtMostThreeStarsALevelWhateverTheServerSays) {
    // Each entry is limited to 0 to 3 before adding: 3 + 0 + 3 = 6. The first would otherwise
    // overflow the sum.
    open(Json::array({2147483647, -5, 3}));
    EXPECT_THAT(textsOf(), Contains("6/150"));
}

TEST_F(FightChoice, ScrollsOnlyOnItsOwnSideAndWithinItsLength) {
    open(Json::array({3, 0}));
    const auto pull = [this](float x, float distance) {
        touch(Phase::Began, {x, 240});
        touch(Phase::Moved, {x, 240 + distance});
        touch(Phase::Ended, {x, 240 + distance});
        // Gives the list a second to glide to rest before its position is read.
        for (int frame = 0; frame < 10; ++frame) Director::step(0.1f);
        return list_->position().y;
    };
    EXPECT_EQ(pull(450, 200), 0);
    EXPECT_EQ(pull(30, -200), 0);
    // The list is not rebuilt between pulls, so they add up. Ten points glide on to 130, and the
    // next pull starts there.
    EXPECT_EQ(pull(30, 10), 130);
    EXPECT_EQ(pull(30, 230), 2390);
}

TEST_F(FightChoice, SearchingNeedsItsIron) {
    hub().setFindBattleIron(120);
    // One below the price and the price itself: having exactly enough must do.
    for (const int iron : {119, 120}) {
        hub().setIron(iron);
        open({});
        EXPECT_EQ(canSearch(), iron == 120);
    }
}

TEST_F(FightChoice, TheTutorialLeavesOnlyItsOwnLevel) {
    tutorial().isScriptRunning = true;
    // A value that differs from the expected 0, so the last check proves that the attack set it.
    hub().setMissionIndex(7);
    open(Json::array({0, 0}));
    EXPECT_FALSE(canSearch());
    // Must leave the popup open, since the taps below still need it.
    tapPicture("button_exit_0.png");
    tap(level(1));
    tap({30, 30});
    tapPicture("attack_button_0.png");
    EXPECT_EQ(hub().getMissionIndex(), 0);
}

}  // namespace
