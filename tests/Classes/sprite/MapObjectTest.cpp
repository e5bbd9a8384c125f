/*
 * Covers a map object from its creation to its ruin: which animation its model selects, how it
 * shows its health, walks, chases and idles, and what is left when it is destroyed. Objects are
 * built from JSON records and added both to the scene and to the hub's lists, as a running game
 * needs them. Changing a model property makes the sprite react, so most tests set one, let time
 * pass and look at the sprite. Animation names are read from a label that the clip cache shows
 * only while the fixture has it switched on.
 */
#include <cmath>
#include <set>

#include "Classes/support/TownTest.h"
#include "ZornClipAnimateCache.h"
#include "ZornClipFrame.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "sprite/SpriteAI.h"
#include "storage/Files.h"

using namespace engine;

class MapObject : public TownTest {
protected:
    MapObject() {
        logIn("starter");
        zorn::ZornClipAnimateCache::sharedClipAnimateCache()->setIsAnimateName(true);
    }
    // The cache is shared and outlives the fixture, so the setting has to be taken back or later
    // tests would run with it.
    ~MapObject() override { zorn::ZornClipAnimateCache::sharedClipAnimateCache()->setIsAnimateName(false); }

    // Entering the scene lets the object run its actions, and entering the hub's vectors lets the
    // code that goes through those lists find it; the tests rely on both.
    static TileMapSprite* add(const char* clips, SpriteModel* model) {
        TileMapSprite* object = map().createMapObject(clips, model);
        map().addSpriteNode(object);
        map().addSpriteToVector(object);
        return object;
    }

    static TileMapSprite* addBuilding(const char* type, const char* name, int level, const char* state) {
        const Json record = Json::object({{"type", type}, {"name", name}, {"lv", level}, {"state", state}});
        return add(TileMapSprite::kBuildingClips,
                   SpriteModel::createWithBuilderNode({"5", Json::object({{"30", record}})}));
    }

    static TileMapSprite* addTroop(const char* name, Vec2 point = {}) {
        const Json kind = Json::object({{"type", "soldiers"}, {"name", name}});
        return add(TileMapSprite::kArmyClips, SpriteModel::createWithArmyBarracks(kind, point));
    }

    std::string animationOf(TileMapSprite* object) {
        // The name is shown with a change of frame, and animations share frames.
        object->setDisplayFrame(zorn::ZornClipFrame::clipFrame(), "");
        // Long enough for the running animation to set its next frame, which writes the name.
        // Tests that measure time have to count these 0.05 seconds.
        game().wait(0.05);
        return object->getAnimationNameLabel()->text();
    }
};

TEST_F(MapObject, PicksItsAnimationFromItsKindLevelAndState) {
    const struct {
        const char *type, *name;
        int level;
        // The first state is the one the model has when the sprite is bound to it. The second, if
        // given, is set afterwards and so arrives as a property change.
        const char *boundIn, *then, *animation;
    } cases[] = {
        {"military", "barracks", 3, "normal", nullptr, "normal_lv3"},
        {"military", "barracks", 0, "ready", nullptr, "normal_lv1"},
        {"defense", "machine_gun", 0, "building", nullptr, "building_lv0"},
        {"defense", "machine_gun", 0, "building", "building", "building_lv1"},
        {"defense", "cannon", 4, "normal", "atk", "atk_lv1_0"},
        {"defense", "x_tower", 2, "normal", "atk", "atk_lv2"},
        {"defense", "cannon", 4, "normal", "destroyed", "destroyed"},
        {"worker", "builder", 1, "normal", "working", "building_lv1"},
        {"block", "tree_1", 1, "normal", "building", "normal_lv1"},
        {"wall", "wall", 2, "normal", nullptr, "normal_lv2_only"},
    };
    for (const auto& c : cases) {
        TileMapSprite* object = addBuilding(c.type, c.name, c.level, c.boundIn);
        if (c.then) object->getSpriteModel()->setProperty("state", c.then);
        // The picture's level is not simply the object's: a cannon of level 4 attacks with
        // atk_lv1_0, and a ruin has no level in its name. Setting "building" a second time moves
        // the gun from building_lv0 to building_lv1.
        EXPECT_THAT(animationOf(object), testing::EndsWith(c.animation));
    }
}

TEST_F(MapObject, StandsIdleWhenItsStateIsNoWord) {
    // The state is a number here, where a word is expected.
    const Json record = Json::object({{"type", "military"}, {"name", "barracks"}, {"lv", 3}, {"state", 7}});
    TileMapSprite* object =
        add(TileMapSprite::kBuildingClips, SpriteModel::createWithBuilderNode({"5", Json::object({{"30", record}})}));
    EXPECT_THAT(animationOf(object), testing::EndsWith("normal_lv3"));
    // The update also replaces the number in the model with a proper state, and does so without
    // raising an assertion.
    object->updateState();
    EXPECT_EQ(object->getSpriteModel()->state(), "normal");
    EXPECT_THAT(game().takeAssertions(), testing::IsEmpty());
}

TEST_F(MapObject, KeepsItsLevelWithinTheLevelsThatHavePictures) {
    // Taken from the game's own data, so the test follows when levels are added.
    const int highest = hub().getDataFromUserData("military", "barracks", "max_level").asInt();
    const struct {
        int level;
        const char* state;
        int kept;
    } cases[] = {
        {2147483647, "normal", highest}, {-1, "normal", 1}, {0, "normal", 1}, {-1, "building", 0}, {2, "normal", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(levelOf(addBuilding("military", "barracks", c.level, c.state)), c.kept) << c.level;
    // These levels may raise reports of their own, which are not the subject here and are dropped.
    game().takeAssertions();
    Files::takeMissing();
}

TEST_F(MapObject, IsSeenFromItsVeryFirstFrame) {
    // No time passes between creation and the check, so the frame must be set when the object is
    // made and not by the first tick.
    EXPECT_NE(addBuilding("military", "barracks", 1, "normal")->displayedFrame(), nullptr);
    EXPECT_NE(addTroop("tank")->displayedFrame(), nullptr);
}

TEST_F(MapObject, AHutBringsItsWorkerWithItsFirstLevelOnly) {
    TileMapSprite* hut = addBuilding("worker", "builder", 0, "building");
    hut->quickDoneBuilder();
    // The starter town has two workers, and reaching level 1 brings the third.
    EXPECT_EQ(hub().getMax_worker(), 3);
    // A resumed upgrade ends as a construction does.
    hut->onCallback_BuildCompleted();
    // This completion leads beyond the first level and so must not bring a fourth worker.
    EXPECT_EQ(hub().getMax_worker(), 3);
    game().takeAssertions();  // our huts have no second level, nor its clip
    Files::takeMissing();
}

TEST_F(MapObject, ARuinedWellPaysNothingWhenItsUpgradeStarts) {
    const int oil = hub().getOil();
    // Starting an upgrade normally collects what the well holds, but a destroyed well has nothing
    // to give.
    addBuilding("resources", "oil_field", 1, "destroyed")->startBuilderUpgrade();
    EXPECT_EQ(hub().getOil(), oil);
}

TEST_F(MapObject, LoadsNoClipForANameThatLeadsElsewhere) {
    // The name becomes part of a clip's path, so parent directories and backslashes are turned
    // down. No running action means that no animation was started.
    for (const char* name : {"../building/base", "..", "sub\\base"})
        EXPECT_EQ(addBuilding("military", name, 1, "normal")->runningActionCount(), 0) << name;
}

TEST_F(MapObject, ShowsItsHealthWhileHurtAndAwayFromHomeOnlyBriefly) {
    TileMapSprite* base = objectAt({21, 21});
    const int full = base->getSpriteMaxHp();
    // The bar is hidden at full health and also at 0, and shows from the first lost point.
    for (const auto& [hitpoints, shown] : {std::pair{full, false}, {0, false}, {full - 1, true}}) {
        base->getSpriteModel()->setProperty("hitpoints", hitpoints);
        EXPECT_EQ(base->getHpBar()->isVisible(), shown) << hitpoints;
    }
    game().wait(3);
    // At home the bar stays for as long as the damage does.
    EXPECT_TRUE(base->getHpBar()->isVisible());

    // The place is changed before the hit points, because the change of the property is what
    // brings up the bar and starts its time. It lasts about two seconds: visible at 1.9, gone at
    // 2.2.
    hub().setGamePlace(GamePlace::Friend);
    base->getSpriteModel()->setProperty("hitpoints", full / 2);
    game().wait(1.9);
    EXPECT_TRUE(base->getHpBar()->isVisible());
    game().wait(0.3);
    EXPECT_FALSE(base->getHpBar()->isVisible());
}

TEST_F(MapObject, DestroyedTroopsGoAndBuildingsStayAsRuins) {
    TileMapSprite* gun = objectAt({21, 16});
    // A weak reference, since a strong one would keep the tank alive and hide whether it was
    // released.
    const Weak<TileMapSprite> tank = addTroop("tank");
    gun->setTarget(addTroop("rifleman"));
    // The list is complete before the loop starts, so the target is read while the gun still has
    // it.
    for (TileMapSprite* victim : {gun, gun->getTarget(), tank.get()}) victim->destroyAnim();
    // The gun leaves the list of defences at once, before its destruction has been played.
    EXPECT_THAT(hub().defenseVector, testing::IsEmpty());

    game().wait(6);
    // The ruin has moved to the layer behind the buildings and no longer points to its former
    // target, which is gone by then.
    EXPECT_EQ(gun->parent(), map().getbuildBackground());
    EXPECT_EQ(gun->getTarget(), nullptr);
    EXPECT_TRUE(tank.expired());
}

TEST_F(MapObject, ACannonStatueStrengthensDefences) {
    SpriteModel* gun = objectAt({21, 16})->getSpriteModel();
    gun->setProperty("damage", 75);
    addBuilding("item", "statue_cannon", 1, "normal");
    // A tenth more than 75 is 82.5, and the fraction is dropped.
    map().updateItemEffect();
    EXPECT_EQ(gun->getPropertyForInt("damage"), 82);
}

TEST_F(MapObject, WalksAtItsOwnSpeedWithItsModelInStep) {
    TileMapSprite* troop = addTroop("rifleman");
    SpriteModel* model = troop->getSpriteModel();
    model->setProperty("move_speed", 50);
    int arrivals = 0;
    troop->sprite_move_to({100, 0}, [&] { ++arrivals; });
    EXPECT_THAT(animationOf(troop), testing::EndsWith("move_r"));
    // Together with the 0.05 seconds spent in animationOf this makes one second, so at speed 50
    // half of the 100 is done.
    game().wait(0.95);
    EXPECT_NEAR(model->position().x, 50, 2);
    // The walk takes two seconds and 2.2 have passed, so the unit stands exactly on its goal and
    // has reported once.
    game().wait(1.2);
    EXPECT_EQ(model->position(), Vec2(100, 0));
    EXPECT_EQ(arrivals, 1);
}

TEST_F(MapObject, APathReportsItsEndAndARefusedCellKeepsTheUnitWhereItStands) {
    // The interface requires each of these methods, but only the end of a movement is counted.
    struct Reporter : NewBattleListenler {
        int ends = 0;
        void attackOver(AIControler*) override {}
        void cureOver(AIControler*) override {}
        void moveEnd(AIControler*) override { ++ends; }
        void destroyArmy(TileMapSprite*) override {}
        void destroyDefence(TileMapSprite*) override {}
        void readyAttack(AIControler*) override {}
    } reporter;
    TileMapSprite* troop = addTroop("rifleman", {500, 300});
    troop->addBattleListenler(&reporter);

    troop->setMovedPathAndMoveByPath(std::vector<stCPoint>{});
    // An empty path has nothing to walk, so its end is reported within the call itself.
    EXPECT_EQ(reporter.ends, 1);

    // Outside a battle the battle manager turns every cell down.
    troop->setMovedPathAndMoveByPath(std::vector<stCPoint>{{40, 40}, {41, 41}});
    game().wait(1);
    // The refused path is kept whole, and the count stays at 1 because a unit that waits has not
    // arrived.
    EXPECT_EQ(troop->getMovedPath(), (std::vector<stCPoint>{{40, 40}, {41, 41}}));
    EXPECT_EQ(troop->getSpriteModel()->position(), Vec2(500, 300));
    EXPECT_EQ(reporter.ends, 1);
    // The reporter lives on this function's stack while the troop lives on in the map, so it must
    // be detached before it goes out of scope.
    troop->addBattleListenler(nullptr);
}

TEST_F(MapObject, AChaseEndsOnceWithinItsLength) {
    // With the quarry at 100 and a length of 40 the chaser stops at 60. Length 0 still ends
    // slightly short of the quarry, and a chaser that starts on top of it arrives without moving.
    const struct { float quarryX, length, endX; } cases[] = {{100, 40, 60}, {100, 0, 97.5}, {0, 0, 0}};
    for (const auto& c : cases) {
        TileMapSprite* chaser = addTroop("rifleman");
        int arrivals = 0;
        chaser->sprite_move_to(addTroop("tank", {c.quarryX, 0}), c.length, [&] { ++arrivals; });
        game().wait(3);
        EXPECT_EQ(arrivals, 1);
        EXPECT_NEAR(chaser->getSpriteModel()->position().x, c.endX, 1.5);
    }
}

TEST_F(MapObject, IdlersKeepToTheirCampTheirBuildingAndTheirAngles) {
    TileMapSprite* worker = map().createWorker(objectAt({27, 21}));
    const SpriteModel* gun = objectAt({21, 16})->getSpriteModel();
    // Adds the distances along both axes, measured in half tiles, so that equal values form a
    // diamond like the tiles themselves. Three half widths straight to the side give 3, as do two
    // across and one up.
    const auto tilesFromCentre = [](const Node* figure) {
        return std::abs(figure->position().x) / tiles::kHalfWidth + std::abs(figure->position().y) / tiles::kHalfHeight;
    };
    std::set<int> angles, workerPlaces;
    std::set<std::string> troopPoses;
    for (int second = 0; second < 60; ++second) {
        game().skip(1);
        // The worker has to stay on the diamond's outline, while the troops below may be anywhere
        // inside theirs.
        ASSERT_NEAR(tilesFromCentre(worker), 3, 0.01);
        for (const TileMapSprite* troop : hub().armySpriteVector) ASSERT_LE(tilesFromCentre(troop), 4.1);
        for (TileMapSprite* troop : hub().armySpriteVector)
            troopPoses.insert(troop->getSpriteModel()->state() + troop->getSpriteModel()->getPropertyForStr("direct"));
        angles.insert(gun->getPropertyForInt("machinegunrotation"));
        // The set holds ints, so the position is cut to whole units and tiny movements do not
        // count as new places.
        workerPlaces.insert(worker->position().x);
    }
    EXPECT_GT(workerPlaces.size(), 3u);
    // Sixty samples are enough for both states to turn up in each of the eight directions.
    EXPECT_EQ(troopPoses.size(), 16u) << "standing and walking, each in eight directions";
    EXPECT_GT(angles.size(), 3u);
    for (const int angle : angles) EXPECT_TRUE(angle >= 0 && angle <= 340 && angle % 20 == 0) << angle;

    worker->removeFromParent();
    game().frame();
    SpriteAI::shareAI()->stopAllAi();
    // Read after the idling has been stopped, so the twenty seconds that follow must not turn the
    // gun any further.
    const int stoppedAt = gun->getPropertyForInt("machinegunrotation");
    game().skip(20);
    EXPECT_EQ(gun->getPropertyForInt("machinegunrotation"), stoppedAt);
}
