/*
 * Tests the helpers that other game tests lean on: the comparison with the server, and the
 * reaching of tiles.
 */
#include "data/DataManager.h"
#include "headless/Town.h"
#include "support/GameTest.h"

using testing::HasSubstr;

TEST_F(GameTest, NoticesWhenTheGameAndTheServerDisagree) {
    logIn("starter");
    EXPECT_EQ(differencesFromServer(), "");
    // Changed in the game alone, so the server still has the old gems and the sprite removed next.
    hub().AddGem(1);
    hub().allSpriteVector.pop_back();
    EXPECT_THAT(differencesFromServer(), AllOf(HasSubstr("gems: "), HasSubstr("none in the game")));
}

TEST_F(GameTest, ReachesTilesThatAreOutOfView) {
    logIn("starter");
    const engine::Rect window({}, engine::windowSize());
    for (Tile tile : {Tile{5, 40}, {40, 5}, {40, 40}, {5, 5}}) {
        EXPECT_FALSE(window.contains(town::windowPoint(tile)));
        EXPECT_TRUE(window.contains(town::reach(game(), tile)));
    }
}
