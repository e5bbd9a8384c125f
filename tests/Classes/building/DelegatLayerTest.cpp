/*
 * Drives the building popup through a logged-in game: the popup tests sign in with a prepared
 * town, pick an object by its tile, open its popup and then read texts, pictures and bar widths
 * off the screen or touch its button. Selection and popup meet in tileMapSprite, which open sets
 * before it adds the layer. The portrait test opens no popup and walks the configuration instead.
 */
#include "Classes/support/TownTest.h"
#include "building/BuildingPortraits.h"
#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "scene/SpriteFrame.h"

using namespace engine;
using namespace testing;

namespace {

class BuildingPopup : public TownTest {
protected:
    // The old popup goes first, so that texts of the building shown before cannot satisfy a later
    // check.
    void open(Tile corner, bool info) {
        panelHost().removeDelegateLayer();
        tileMapSprite = objectAt(corner);
        panelHost().addDelegateLayer(info);
        game().wait(0.3);
    }
    /// How full the topmost bar of that picture is.
    static float barLength(const std::string& picture) {
        return Screen().matching(Screen::Kind::Picture, picture).at(0).box.width /
               SpriteFrame::named(picture)->size.width;
    }
};

TEST_F(BuildingPopup, ShowsEachKindsFigures) {
    logIn("developed");
    // Feeds the table's row for tile (22, 29): two tanks of level 4 appear there as "x2" and
    // lv_4.png.
    hub().attackClanArmyWaitVector = {{"tank", 2, 4}};
    const struct {
        Tile corner;
        bool info;
        std::vector<const char*> texts, pictures;
    } cases[] = {
        {{18, 18}, true, {"巨炮 (等级 2) ", "伤害:  32", "血量: 460", "群体", "地面"}, {"d2.png"}},
        {{14, 22}, false, {"伤害:  23+6", "地空", "1h", "18000"}, {"l5.png", "steel_x.png"}},
        {{14, 25}, true, {"钢铁储存量:  180", "钢铁每小时产量:  3600"}, {"e4.png"}},
        {{14, 18}, false, {"石油储存量:  6000+6000", "石油每小时产量:  3600+1200"}, {"i5.png"}},
        {{22, 25}, true, {"石油储存量:  34842/50000"}, {}},
        {{21, 21}, false, {"石油储存量:  1000/1000", "血量: 2500+400"}, {"b_12.png"}},
        {{22, 29}, true, {"盟友驻军:  0/15", "x2"}, {"cc_3.png", "lv_4.png"}},
        {{34, 21}, true, {"技能数量:  1/2", "x1"}, {"mm_0.png"}},
        {{34, 21}, false, {"技能数量:  2+1", "需要升级主基地到6级"}, {"magic_zuixiao_3.png"}},
        {{21, 34}, false, {}, {"button_5.png"}},
        {{17, 17}, false, {"血量: 700+300"}, {"n4.png"}},
        {{33, 33}, true, {"火堆"}, {"decorate_14.png"}},
    };
    for (const auto& c : cases) {
        open(c.corner, c.info);
        for (const char* text : c.texts) EXPECT_TRUE(shows(text)) << text;
        for (const char* picture : c.pictures) EXPECT_TRUE(Screen().showsPicture(picture)) << picture;
    }
    // The loop leaves the decoration at (33, 33) open, so the table's order matters: its last
    // entry has to be an object without hit points.
    EXPECT_FALSE(shows("血量"));

    open({18, 18}, false);
    // Both bars are scaled to 76. The 32 damage from the table's first row fills 32/76, about 0.42
    // of the picture.
    EXPECT_NEAR(barLength("article_numerical_0.png"), 32 / 76.0, 0.01);
    EXPECT_NEAR(barLength("article_numerical_1.png"), 40 / 76.0, 0.01);
}

TEST_F(BuildingPopup, AFingerThatLeavesTheButtonUpgradesNothing) {
    logIn("starter");
    open({27, 21}, false);
    const Vec2 button(400, 78);
    const auto finger = [](TouchDispatcher::Phase phase, Vec2 point) {
        const TouchDispatcher::Finger fingers[] = {{0, point}};
        TouchDispatcher::dispatch(phase, fingers);
    };
    finger(TouchDispatcher::Phase::Began, button);
    // Coming back before lifting does not revive the press. The plain tap on the same point
    // afterwards proves that the button itself can start a job.
    finger(TouchDispatcher::Phase::Moved, {400, 200});
    finger(TouchDispatcher::Phase::Moved, button);
    finger(TouchDispatcher::Phase::Ended, button);
    EXPECT_EQ(hub().getBusy_worker(), 0);
    game().tap(button);
    EXPECT_EQ(hub().getBusy_worker(), 1);
}

TEST_F(BuildingPopup, EverythingConfiguredHasAPortraitAtEveryLevel) {
    logIn("starter");
    for (const char* type : {"base", "worker", "resources", "military", "defense", "wall", "decor", "item"}) {
        // An empty section would let the loops below pass without looking at a single portrait.
        ASSERT_FALSE(hub().getDataFromUserData(type).empty()) << type;
        for (const Json& kind : hub().getDataFromUserData(type)) {
            for (int level = 1; level <= kind["max_level"].asInt(); ++level) {
                EXPECT_NE(SpriteFrame::named(buildingPortrait(kind.name(), level)), nullptr) << kind.name() << level;
            }
        }
    }
}

}  // namespace
