/*
 * Plays a logged-in town through training, spells, upgrades and collecting, and checks counts,
 * prices and countdowns. A test logs in first, since the buildings it uses are read from the hub's
 * vectors afterwards. It then pays and queues with `order`, lets time pass with `wait` or `skip`,
 * and reads the results from the hub and the building. The fixture's destructor ends each test by
 * comparing the town with the server's.
 */
#include "Classes/support/TownTest.h"

using namespace engine;
using Queue = TileMapSprite::Queue;

class Production : public TownTest {
protected:
    ~Production() override {
        game().wait(0.2);
        // Runs even after a failed ASSERT has left the test body early. It must be an EXPECT, as
        // ASSERT macros cannot be used in a destructor.
        EXPECT_EQ(differencesFromServer(), "");
    }

    /// Pays for units and queues them, as the production panels do.
    static void order(TileMapSprite* building, const std::string& category, const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            const int price = hub().getSpriteLvPropertyInt(category, name, hub().getArmyLv(name), "produce_cost");
            // Any cost type other than oil is charged as iron.
            hub().getCostType(category, name) == ResourceType::Oil ? hub().AddOil(-price) : hub().AddIron(-price);
            category == "soldiers" ? building->trainingArmy(name) : building->trainingMagic(name);
        }
    }
};

TEST_F(Production, TroopsComeOneByOneAndEveryKindIsReported) {
    logIn("starter");
    TileMapSprite* barracks = hub().barracksVector[0];
    order(barracks, "soldiers", "swordman", 2);
    order(barracks, "soldiers", "rifleman", 1);
    order(barracks, "soldiers", "swordman", 1);
    barracks->sendTrainingDataToServer();
    // The last swordman joins the entry at the front, 2 + 1 = 3, instead of opening a third one
    // behind the rifleman.
    EXPECT_EQ(barracks->getTrainingArmy(), (Queue{{"swordman", "soldiers", 3}, {"rifleman", "soldiers", 1}}));

    game().wait(7.5);
    EXPECT_EQ(hub().getArmCount("swordman"), 11);
    // After 7.5 seconds one swordman of 5 seconds is done and the second has 2.5 left, which
    // counts as 3. The third swordman adds 5 and the rifleman 6.
    EXPECT_EQ(barracks->getTrainingArmyNeedTime(), 3 + 5 + 6);
    game().wait(15);
    EXPECT_EQ(hub().armySpriteVector.size(), 19u);
    EXPECT_EQ(barracks->getTimer(), nullptr);
}

TEST_F(Production, FullCampsStallTheQueueUntilACampGrows) {
    logIn("starter");
    TileMapSprite* barracks = hub().barracksVector[0];
    order(barracks, "soldiers", "swordman", 7);
    barracks->sendTrainingDataToServer();
    game().skip(60);
    // Seven swordmen need only 35 seconds, so the two that remain after 60 are held back by space
    // and not by time.
    EXPECT_EQ(barracks->getTrainingArmyNum(), 2);
    EXPECT_EQ(barracks->getTimer(), nullptr);

    upgrade(hub().campVector[0]);
    game().skip(75);
    EXPECT_EQ(hub().getArmCount("swordman"), 17);
}

TEST_F(Production, CancellingRefundsOnlyWhatIsQueuedAndStartsTheNextKind) {
    logIn("starter");
    TileMapSprite* barracks = hub().barracksVector[0];
    const int oil = hub().getOil();
    order(barracks, "soldiers", "swordman", 1);
    order(barracks, "soldiers", "rifleman", 1);
    game().wait(2);
    barracks->cancelTraining("soldiers", "swordman");
    // No swordman is queued any more, so this call must neither pay back again nor touch the
    // rifleman.
    barracks->cancelTraining("soldiers", "swordman");
    EXPECT_EQ(hub().getOil(), oil - 25);
    // The rifleman starts with its full time; the 2 seconds spent on the swordman do not count for
    // it.
    EXPECT_EQ(barracks->getTimer()->getTime(), 6);
}

TEST_F(Production, AFactoryMakesNoMoreSpellsThanItsLevel) {
    logIn("developed");
    TileMapSprite* factory = hub().specialHouseVector[0];
    order(factory, "special", "skill_1", 1);
    game().skip(factory->getTrainingMagicNeedTime() + 2);
    EXPECT_EQ(hub().getMagicCount("skill_1"), 2);
    EXPECT_FALSE(factory->checkHumSpace({"skill_1", "special", 1}));
}

TEST_F(Production, EveryCountdownGoesOnFromTheTimeLeft) {
    logIn("busy");
    // Looks up every object anew on each call, so no pointer from before the return home is used
    // after it.
    const auto timesLeft = [] {
        return std::vector{
            objectAt({21, 16})->getUpgradeTimer()->getTime(), hub().laboratoryVector[0]->getTimer()->getTime(),
            hub().barracksVector[0]->getTrainingArmyNeedTime(), objectAt({26, 31})->getUpgradeTimer()->getTime()};
    };
    std::vector<float> expected = timesLeft();
    const int before = hub().getServerTime();
    comeHomeAgain();
    for (float& time : expected) time -= hub().getServerTime() - before;
    EXPECT_THAT(timesLeft(), testing::Pointwise(testing::FloatNear(1), expected));
    EXPECT_EQ(hub().getBusy_worker(), 2);

    game().skip(70);
    EXPECT_EQ(hub().getArmyLv("swordman"), 2);
    EXPECT_EQ(hub().laboratoryVector[0]->getLvUpArmyAndMagic_Name(), "null");
}

TEST_F(Production, AGearStatueAddsItsShareToACollection) {
    logIn("busy");
    TileMapSprite* well = hub().oilFieldVector[0];
    const int oil = hub().getOil(), amount = well->getGainable();
    // Keeps the tenth from vanishing in the integer division: 200 gives a share of 20.
    ASSERT_GE(amount, 200);
    well->gainResource();
    // The well has just been emptied, so the second call must add nothing.
    well->gainResource();
    EXPECT_EQ(hub().getOil(), oil + amount + amount / 10);
    EXPECT_FALSE(well->isGainable());
    game().skip(32);
    EXPECT_TRUE(well->isGainable());
}
