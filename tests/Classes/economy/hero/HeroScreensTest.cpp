/*
 * Opens the hero altar, its upgrade panel and the hero picker in a logged-in town and plays them
 * by touch. The login brings a roster of five heroes, which report replaces; while the altar is
 * open such a report waits until it closes, so its timing against opening the altar matters. Cards
 * and cells are reused during scrolling, and two tests look for traces of the hero shown before.
 */
#include "economy/hero/HeroScreens.h"

#include "Classes/support/TownTest.h"
#include "core/Notifications.h"
#include "economy/hero/HerosSeletedTableView.h"
#include "economy/host/LumoBuildLayer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class HeroScreens : public TownTest {
protected:
    HeroScreens() { logIn("heroes"); }

    /// A roster report of that many permanent attackers, whose levels fall from `count` to 1.
    static void report(int count) {
        Json roster = Json::object();
        for (int i = 0; i < count; ++i) {
            // A count of 9 gives the ids 100 to 108 with levels 9 to 1; from i = 9 on the ids
            // would repeat.
            roster.set(std::to_string(100 + i % 9),
                       Json::object({{"level", count - i}, {"state", 1}, {"skill", 1}, {"over_time", -1}}));
        }
        heroes().RefreshHeroList(Json::object({{"hero", roster}}));
    }

    void tapNth(const std::string& picture, int nth) { game().tapOn(Screen::Kind::Picture, picture, nth); }
    static int countOf(const char* picture) { return std::ssize(Screen().matching(Screen::Kind::Picture, picture)); }
};

TEST_F(HeroScreens, TheAltarHandsTheRosterBackHoweverItIsClosed) {
    panelHost().addHeroAltarLayer();
    report(2);
    EXPECT_EQ(heroes().getHeroListNodeNumber(), 5);
    // Closing through the general shop remover has to release the held report too, or the roster
    // would stay at 5.
    panelHost().removerShopLayer();
    EXPECT_EQ(heroes().getHeroListNodeNumber(), 2);
    report(3);
    EXPECT_EQ(heroes().getHeroListNodeNumber(), 3);
}

TEST_F(HeroScreens, AReusedCardForgetsAnExpiredHeroAndThreeCardsStartAtTheLeft) {
    const auto scrollTo = [this](float x) {
        game().drag({400, 280}, {x, 280}, 0.5);
        game().wait(1.5);
    };
    heroes().ChangeHeroLimitTimeState(4, HeroLimitTimeState::Expired);
    panelHost().addHeroAltarLayer();
    scrollTo(0);
    ASSERT_TRUE(shows("该限时英雄已到期"));
    scrollTo(799);
    EXPECT_FALSE(shows("该限时英雄已到期"));

    tapNth("hero_recycle_0.png", 1);
    tapPicture("Retain_2.png");
    scrollTo(0);
    tapNth("hero_recycle_0.png", 2);
    tapPicture("Retain_2.png");
    ASSERT_EQ(heroes().getHeroListNodeNumber(), 3);
    // With two of the five heroes recycled, three cards of 240 take 720, and the first has to sit
    // at x 0 despite the drag.
    scrollTo(0);
    EXPECT_EQ(Screen().matching(Screen::Kind::Picture, "Hero_36.png").at(0).box, Rect({0, 96}, {240, 296}));
}

TEST_F(HeroScreens, ALevelNeedsBothCostsInFullAndTheLastOneCoversTheButton) {
    heroes().getHeroAltarInfo()->setHeroAltarLevel(3);
    report(9);
    const auto tryLevelUp = [this](int oil) {
        hub().setIron(170000);
        hub().setOil(oil);
        panelHost().removeHeroAltarLayer();
        panelHost().addHeroAltarLayer();
        tapNth("hero_raise_0.png", 1);
        tapPicture("hero_level_up_0.png");
    };
    tryLevelUp(169999);
    EXPECT_TRUE(shows("资源不足") && shows("169999/"));
    EXPECT_EQ(heroes().getHeroLevel(0), 9);

    tryLevelUp(170000);
    EXPECT_TRUE(shows("LV10") && shows("???"));
    EXPECT_EQ(countOf("Hero_20.png"), 1);
    EXPECT_EQ(countOf("hero_gain.png"), 0);
    // Both costs are 170000, so a sum of 0 shows that each was taken in full.
    EXPECT_EQ(hub().getOil() + hub().getIron(), 0);
}

TEST_F(HeroScreens, TheUpgradePanelTakesNoTouchesThroughTheShop) {
    panelHost().addHeroAltarLayer();
    tapNth("hero_raise_0.png", 1);
    hub().setSkillBook(0);
    tapPicture("hero_skill_up_0.png");
    tapPicture("Retain_2.png");
    // The shop covers the upgrade panel by now, so this tap must not raise the level.
    tapPicture("hero_level_up_0.png");
    EXPECT_EQ(heroes().getHeroLevel(0), 1);
}

TEST_F(HeroScreens, ThePickerKeepsFrameAndGreyWithTheSelectedHeroWhenCellsAreReused) {
    heroes().SortRatingHeroListIndex();
    TableView* table = scene().addChild(create<HerosSeletedTableView>())->getTableView();
    tapPicture("switch_0.png");
    game().wait(0.6);
    ASSERT_EQ(countOf("t_kuang.png"), 1);
    const auto colorAt = [table](int index) { return table->visibleCell(index)->child(100)->children()[0]->color(); };

    // With room for two entries, the first one's cell comes back as the third.
    TableCell* first = table->visibleCell(0);
    const float step = first->width();
    table->setSize({2 * step, first->height()});
    table->setOffset({0, 0});
    table->setOffset({-step, 0});
    ASSERT_EQ(table->visibleCell(2), first);
    EXPECT_EQ(countOf("t_kuang.png"), 0);
    // The selected hero is scrolled out of view when this arrives. Its grey has to show once it
    // returns, and must not land on the cell now used by the third hero.
    Notifications::post("battle_map_fight_listener");
    EXPECT_EQ(colorAt(2), kWhite);

    table->setOffset({0, 0});
    EXPECT_EQ(countOf("t_kuang.png"), 1);
    EXPECT_EQ(colorAt(0), Color(100, 100, 100));
}

}  // namespace
