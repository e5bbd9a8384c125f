#pragma once

#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "economy/shop/resourceFunction.h"
#include "headless/Town.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"
#include "support/GameTest.h"

/// The whole game, for tests that log in and then deal with the objects of the town.
class TownTest : public GameTest {
protected:
    static TileMapLayer& map() { return *hub().getMap_layer(); }
    static TileMapSprite* selected() { return hub().getTouchSprite(); }
    static Tile cornerOf(const TileMapSprite* object) { return object->getSpriteModel()->builder_clacMN(); }
    static int levelOf(const TileMapSprite* object) { return object->getSpriteModel()->level(); }

    /// The object with that corner tile, or null.
    static TileMapSprite* objectAt(Tile corner) {
        for (TileMapSprite* object : hub().allSpriteVector)
            if (cornerOf(object) == corner) return object;
        return nullptr;
    }

    /// Chooses a building as the shop does, and lets the camera arrive.
    TileMapSprite* offer(const char* type, const char* name) {
        hub().sendMsgBuild(type, name);
        game().wait(0.6);
        return selected();
    }

    /// Pays for the next level as the upgrade popup does.
    static void upgrade(TileMapSprite* building) {
        spending().executeCostResource(
            building->getSpriteNextLvDataFromUserData("build_cost").asInt(),
            hub().getCostType(building->getSpriteModelType(), building->getSpriteModelName()), building,
            NorlmalResourceFunction::Upgrade);
    }

    void tapTile(Tile tile) { game().tap(town::reach(game(), tile)); }
    void dragTile(Tile from, Tile to) { town::drag(game(), from, to); }
    /// One step of a touch that a test spreads over other events.
    static void touch(engine::TouchDispatcher::Phase phase, Tile tile) {
        const engine::TouchDispatcher::Finger finger[] = {
            {0, phase == engine::TouchDispatcher::Phase::Began ? town::windowPoint(tile) : town::dropPoint(tile)}};
        engine::TouchDispatcher::dispatch(phase, finger);
    }

    /// Loads the town from the server again.
    void comeHomeAgain() {
        hub().sendMsgChangeMap(GamePlace::Home);
        game().frame();
        ASSERT_TRUE(town::await(game()));
    }
};
