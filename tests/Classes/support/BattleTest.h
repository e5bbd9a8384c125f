#pragma once

#include "Classes/support/TownTest.h"
#include "ai/AIManager.h"
#include "headless/Battlefield.h"

/// The whole game on a battlefield that the test lays out in `field` and then enters. All research is at level 1.
class BattleTest : public TownTest {
protected:
    BattleTest() {
        logIn("starter");
        for (const char* category : {"soldiers", "special"})
            for (const engine::Json& kind : hub().getDataFromUserData(category)) hub().setArmLv(kind.name(), 1);
    }

    void enter(GamePlace place = GamePlace::Search) { field.enter(game(), place); }

    /// The unit that was dropped; it stays readable after its death.
    static engine::Ref<TileMapSprite> drop(const std::string& name, Tile tile) {
        const size_t before = hub().armySpriteVector.size();
        Battlefield::drop(name, tile);
        return hub().armySpriteVector.size() > before ? hub().armySpriteVector.back() : nullptr;
    }
    /// A unit that stands where it is dropped and outlasts the test.
    static engine::Ref<TileMapSprite> dropDummy(const std::string& name, Tile tile) {
        engine::Ref<TileMapSprite> unit = drop(name, tile);
        makeTough(unit);
        unit->stopAllActions();
        return unit;
    }
    static void makeTough(TileMapSprite* object) {
        set(object, "maxHP", kTough);
        set(object, "hitpoints", kTough);
    }

    static int get(const TileMapSprite* object, std::string_view key) {
        return object->getSpriteModel()->getPropertyForInt(key);
    }
    static void set(TileMapSprite* object, std::string_view key, int value) {
        object->getSpriteModel()->setProperty(key, value);
    }
    static int damageTo(const TileMapSprite* object) { return get(object, "maxHP") - get(object, "hitpoints"); }
    static TileMapSprite* aimOf(const TileMapSprite* fighter) { return fighter->getAIControler()->target; }
    bool falls(const TileMapSprite* object, float seconds = 120) {
        return game().waitUntil([=] { return object->isDead(); }, seconds);
    }

    static constexpr int kTough = 100000;
    Battlefield field;
};
