/*
 * Checks the part of the hub that knows the objects on the map: stock spread over storages,
 * workers and their jobs, wall shapes and the collision maps. A small configuration and a base are
 * set up for each test, and objects are then put both on the map and into one of the hub's
 * vectors, from which the hub does its sums. Removed objects and scene changes take effect at the
 * next Director step.
 */
#include "Classes/support/HubTest.h"
#include "ai/blackboard/AStar.h"
#include "data/GameTimer.h"
#include "data/Reminders.h"
#include "scene/Director.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace testing;

namespace {

class HubMap : public HubTest {
protected:
    HubMap() {
        // Has just the keys these tests need. The base's capacity of 1000 oil is not among them,
        // although the sums below count on it.
        hub().setBuilderCfg(json(R"({"data":{"base":{"base":{"space":4,"sign":0}},"wall":{"wall":{"space":1}},
            "resources":{"oil_refinery":{"space":3,"sign":5,"1":{"max_store":1000},"2":{"max_store":1500}}},
            "soldiers":{"tank":{"housing_space":5}},"worker":{"builder":{"space":2,"sign":1}}}})"));
        hub().setSpriteModel_base(place(hub().allSpriteVector, "base", "base", 1, {20, 20})->getSpriteModel());
    }

    static TileMapSprite* placeRefinery(int level) {
        return place(hub().oilRefineryVector, "resources", "oil_refinery", level);
    }

    // The base comes first, then the refineries in the order of their placing.
    static std::vector<int> oilShown() {
        std::vector<int> shown{hub().getSpriteModel_base()->getPropertyForInt("oil")};
        for (auto* storage : hub().oilRefineryVector)
            shown.push_back(storage->getSpriteModel()->getPropertyForInt("resources"));
        return shown;
    }

    // The same timer goes to the building and to the worker. The result is 0 if a worker took the
    // job and 1 if none was free.
    static int startJob(TileMapSprite* building, WorkerCommand command, float seconds) {
        GameTimer* timer = GameTimer::create();
        timer->startwithFunc(seconds, {});
        building->setUpgradeTimerAndStart(timer);
        return hub().setWorkerWork(building, command, timer);
    }
};

TEST_F(HubMap, SpreadsTheStockOverTheStoragesAndStopsAtTheirCapacity) {
    placeRefinery(2);
    placeRefinery(0);
    placeRefinery(1);
    hub().AddOil(2600);
    // Capacity is 1000 + 1500 + 1000 = 3500. The base fills up first; of the other 1600 the level
    // 2 refinery gets 1500/3500, cut down to 685, the level 0 one nothing and the last one the
    // remaining 915.
    EXPECT_THAT(oilShown(), ElementsAre(1000, 685, 0, 915));
    hub().AddOil(5000);
    EXPECT_EQ(hub().getOil(), 3500);
    hub().AddOil(-20000);
    EXPECT_THAT(oilShown(), ElementsAre(0, 0, 0, 0));

    hub().setGamePlace(GamePlace::Search);
    hub().setEnemy_oil(9000);
    hub().allotResource();
    // Half of the enemy's 9000 is at stake. After the base's 1000, the first refinery's share of
    // 3500 is 1500 and the last takes the other 2000, more than its own capacity.
    EXPECT_THAT(oilShown(), ElementsAre(1000, 1500, 0, 2000));
    EXPECT_EQ(hub().getEnemy_BattleOil(), 4500);
}

TEST_F(HubMap, HintsAtAStorageMoreThanFourFifthsFull) {
    TileMapSprite* refinery = placeRefinery(1);
    // The base holds 1000 of this and the refinery 800 of its 1000, exactly four fifths, which is
    // not enough. One more oil tips it.
    hub().setOil(1800);
    hub().checkGainOilSoftScript();
    EXPECT_FALSE(tutorial().isSoftRunning);
    hub().AddOil(1);
    hub().checkGainOilSoftScript();
    EXPECT_TRUE(tutorial().isSoftRunning);
    EXPECT_EQ(tutorial().targetSprite, refinery);
}

TEST_F(HubMap, TakesADonatedTroopOutOfItsCampAndTheStock) {
    TileMapSprite* camp = place(hub().campVector, "military", "camp", 1);
    // The weak pointer lets the test see when the troop is destroyed without keeping it alive.
    const Weak<TileMapSprite> tank = camp->addChild(place(hub().armySpriteVector, "soldiers", "tank", 1));
    camp->getSpriteModel()->setProperty("armynum", 10);
    hub().setArmCount("tank", 2);
    hub().requestSendArmy(tank);
    EXPECT_THAT(hub().armySpriteVector, IsEmpty());
    EXPECT_EQ(std::pair(hub().getArmCount("tank"), camp->getSpriteModel()->getPropertyForInt("armynum")),
              std::pair(1, 5));
    // The hub has already let go of the troop, but the object lives until the next step.
    Director::step(0);
    EXPECT_TRUE(tank.expired());
}

TEST_F(HubMap, ForgetsTheObjectsOfASceneThatHasGone) {
    // Without a worker the upgrade would leave no reminder, and the check for none after the
    // change would prove nothing.
    hub().addWoker();
    TileMapSprite* refinery = placeRefinery(1);
    startJob(refinery, WorkerCommand::Upgrade, 60);
    hub().setTouchSprite(refinery);
    hub().changeScene(make<Scene>());
    Director::step(0);

    EXPECT_THAT(hub().oilRefineryVector, IsEmpty());
    EXPECT_THAT(hub().allSpriteVector, IsEmpty());
    EXPECT_EQ(hub().getTouchSprite(), nullptr);
    EXPECT_EQ(hub().getBaseLv(), 0);
    EXPECT_THAT(composeReminders(), IsEmpty());
    hub().AddOil(5000);
    // With the refinery forgotten, the base's 1000 is the whole capacity left.
    EXPECT_EQ(hub().getOil(), 1000);
}

TEST_F(HubMap, GivesEachJobAWorkerWhileOneIsFree) {
    hub().dumpUserBasicInfo(json(R"({"max_worker":3})"));
    const SpriteModel* hut = place(hub().builderVector, "worker", "builder", 1)->getSpriteModel();
    hub().refeshWorkerHouseState();
    TileMapSprite* first = placeRefinery(0);
    // Three workers take three jobs, and the fourth call finds none. Clearing occupies a worker
    // too but composes no reminder, so two texts remain: the new building and the upgrade from
    // level 1 to 2.
    EXPECT_EQ(startJob(first, WorkerCommand::Build, 300), 0);
    EXPECT_EQ(startJob(placeRefinery(1), WorkerCommand::Upgrade, 120.5f), 0);
    EXPECT_EQ(startJob(placeRefinery(1), WorkerCommand::Clear, 120), 0);
    EXPECT_EQ(startJob(placeRefinery(1), WorkerCommand::Build, 5), 1);
    EXPECT_EQ(hub().getNotRealBusyWorkerIndex(), 1u);
    EXPECT_EQ(hut->state(), "working");
    EXPECT_THAT(composeReminders(), ElementsAre(FieldsAre(300, "长官，您的炼油厂已建造完毕！快来看看吧。"),
                                                FieldsAre(120.5f, "长官，您的炼油厂已升级到2级！快来看看吧。")));

    hub().releaseWorker(first);
    // Releasing twice must free one worker, not two: busy falls from 3 to 2 and the hut goes back
    // to normal.
    hub().releaseWorker(first);
    EXPECT_EQ(std::tuple(hub().getBusy_worker(), hub().getNotRealBusyWorkerIndex(), hut->state()),
              std::tuple(2, 0u, "normal"));
}

TEST_F(HubMap, JoinsAWallToItsNeighboursButNotAcrossTheEdge) {
    // Two walls lie off the map. The one at (2, 45) guards the row ends: in a flat table of 46
    // columns it has index 137, directly before (3, 0) at 138, and could pass for its neighbour.
    hub().updateMapData({}, {{4, 5}, {5, 4}, {2, 45}, {-1, 0}, {46, 46}}, kCellWall);
    const struct {
        // A wall looks at the tiles one lower in either coordinate: (5, 5) finds (4, 5) and (5, 4)
        // and joins both, (6, 4) finds only (5, 4). Level 0 walls use the pictures of level 1.
        Tile tile;
        const char* state;
    } cases[] = {{{5, 5}, "normal_lv1_all"},
                 {{6, 4}, "normal_lv1_left"},
                 {{4, 6}, "normal_lv1_right"},
                 {{3, 0}, "normal_lv1_only"},
                 {{0, 0}, "normal_lv1_only"}};
    for (const auto& c : cases) {
        EXPECT_EQ(hub().getWallSpriteState(place(hub().wallVector, "wall", "wall", 0, c.tile)->getSpriteModel()),
                  c.state);
    }
}

TEST_F(HubMap, BuildsTheCollisionMapsAndFreesAFallenWall) {
    TileMapSprite* wall = place(hub().allSpriteVector, "wall", "wall", 1);
    // Called after the wall is placed, since the maps are built from the objects present.
    hub().setAstarCollision();
    const auto [m, n] = wall->getSpriteModel()->getAI_MN();
    const auto [baseM, baseN] = hub().getSpriteModel_base()->getAI_MN();
    const std::vector<AStarNode> nodes = {{baseM, baseN}, {0, 0}, {m, n}};
    EXPECT_TRUE(hub().getAstarCollision()->checkPathForWall(m, n));
    EXPECT_THAT(hub().getAIPriorityHight(nodes, "wall"), ElementsAre(Field(&AStarNode::m, m)));
    // No node holds a defense, and the answer is then the two occupied ones, base and wall,
    // without the empty (0, 0).
    EXPECT_THAT(hub().getAIPriorityHight(nodes, "defense"), SizeIs(2));

    // Updates the wall's cell in both maps: it becomes road for the path search, and no object is
    // found there any more.
    hub().changeAstarCollision(wall);
    EXPECT_TRUE(hub().getAstarCollision()->checkPathForRoad(m, n));
    EXPECT_EQ(hub().getAICollision(m, n), nullptr);
}

}  // namespace
