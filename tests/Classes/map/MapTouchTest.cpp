/*
 * Moves, zooms and taps the home map with simulated fingers and checks the view, the selection and
 * the cells taken by buildings. The fixture logs in with the starter town, so the tile numbers in
 * the tests refer to its layout: the base at {21, 21} and the barracks at {27, 21}. A first tap
 * selects a building, and a drag that starts on the selected one carries it along.
 */
#include "Classes/support/TownTest.h"
#include "scene/Director.h"
#include "tutorial/GameScript.h"

using namespace engine;

class MapTouch : public TownTest {
protected:
    MapTouch() { logIn("starter"); }

    static bool mapCoversTheScreen() {
        // The window is 800 by 480; the hundredth allows for rounding.
        const Rect shown = map().getMapNode()->windowBox();
        return shown.x < 0.01 && shown.y < 0.01 && shown.maxX() > 799.99 && shown.maxY() > 479.99;
    }
};

TEST_F(MapTouch, TheMapAlwaysCoversTheScreen) {
    const Vec2 middle{400, 240};
    for (const float zoom : {0.3f, 3.0f}) {
        // Twelve pinches go far beyond the limits, so the scale comes to rest at one of them:
        // between 0.3125 and 0.4, or between 1.9 and 2.
        for (int i = 0; i < 12; ++i) game().pinch(middle, zoom);
        const float scale = map().getMapNode()->scale();
        EXPECT_TRUE(zoom < 1 ? scale > 0.3125 && scale < 0.4 : scale > 1.9 && scale < 2) << scale;
        for (const Vec2 stroke : {Vec2{200, 100}, Vec2{-200, -100}}) {
            // 25 strokes of 200 across push the map well past its edge, first one way and then the
            // other. The check comes after 0.3 s, when the map may still have been running on.
            for (int i = 0; i < 25; ++i) {
                game().drag(middle, middle + stroke, 0.1f);
                game().wait(0.3);
                ASSERT_TRUE(mapCoversTheScreen());
            }
        }
    }
    map().moveCamra(0.1f, {0, 0});
    game().wait(1);
    EXPECT_TRUE(mapCoversTheScreen());
}

TEST_F(MapTouch, AFingerThatStraysALittleStillTapsEvenRightAfterAPinch) {
    game().pinch({400, 240}, 0.8f);
    const Vec2 view = map().getMapNode()->position();
    const Vec2 base = town::windowPoint({22, 22});
    // The finger strays about 38 points in a straight line, 27 each way, and this still counts as
    // a tap. The view must not move either.
    game().drag(base, base + Vec2{27, -27}, 0.2f);
    EXPECT_EQ(selected(), objectAt({21, 21}));
    EXPECT_EQ(map().getMapNode()->position(), view);
    tapTile({22, 22});
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(MapTouch, AMoveMayOverlapTheOldPlaceButNothingElse) {
    TileMapSprite* barracks = objectAt({27, 21});
    tapTile({28, 22});
    // The barracks is held one tile in from its corner, so the corner goes to {29, 21}. It covers
    // 29 to 31 by 21 to 23, and column 29 was part of its old place.
    dragTile({28, 22}, {30, 22});
    EXPECT_EQ(hub().cellAt({28, 21}), kCellFree);
    EXPECT_EQ(hub().cellAt({29, 21}), kCellBuilding);
    EXPECT_EQ(hub().cellAt({31, 23}), kCellBuilding);

    // This would put the corner on {28, 25}, where something stands. The tap elsewhere then ends
    // the move, and the barracks goes back to {29, 21}.
    dragTile({30, 22}, {29, 26});
    EXPECT_TRUE(map().checkTouchSpriteIsCollison());
    tapTile({26, 24});
    EXPECT_EQ(cornerOf(barracks), (Tile{29, 21}));
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(MapTouch, ObstaclesStayWhereTheyAre) {
    tapTile({12, 20});
    dragTile({12, 20}, {12, 23});
    EXPECT_NE(objectAt({12, 20}), nullptr);
}

TEST_F(MapTouch, ANewBuildingStartsOnTheNearestFreeGround) {
    // The middle, a corner and an edge of the map: near the last two, fewer free tiles lie around
    // the view.
    for (const Tile view : {Tile{22, 22}, Tile{0, 0}, Tile{45, 20}}) {
        map().moveCamra(0, tiles::pointOf(view));
        game().wait(0.1);
        const Tile corner = cornerOf(offer("military", "camp"));
        EXPECT_FALSE(map().checkTouchSpriteIsCollison());
        EXPECT_LE(std::max(std::abs(corner.m - view.m), std::abs(corner.n - view.n)), 12);
    }
}

TEST_F(MapTouch, InTheTutorialOnlyTheAwaitedBuildingAnswers) {
    hub().setIstutoral(true);
    tutorial().isScriptRunning = tutorial().isWaitTarget = true;
    tutorial().targetSprite = objectAt({21, 21});
    // This is the barracks, which would answer outside the tutorial.
    tapTile({28, 22});
    EXPECT_EQ(selected(), nullptr);
    tapTile({22, 22});
    EXPECT_EQ(selected(), objectAt({21, 21}));
}
