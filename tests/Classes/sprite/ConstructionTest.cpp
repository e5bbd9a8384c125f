/*
 * Takes buildings through purchase, construction, upgrade, cancellation and clearing in the
 * starter town, and checks resources, workers, map cells and levels at each stage. An offered
 * building stays provisional until it is confirmed by its button or by checkResource, which pays
 * and starts the work. Timed work is then waited out, cancelled or finished with gems. When a test
 * ends, the fixture compares the client with the server, so a change made on one side alone fails
 * the test too.
 */
#include "Classes/support/TownTest.h"
#include "GemPrices.h"
#include "sprite/SpriteBackGround.h"

using namespace engine;
using TouchDispatcher::Phase;

class Construction : public TownTest {
protected:
    static constexpr char kConfirm[] = "Ui_Right_0.png", kCancel[] = "Ui_Wrong_0.png";
    static constexpr Tile kBarracks{27, 21}, kOilWell{21, 27}, kWreck{7, 20};

    Construction() { logIn("starter"); }
    // The short wait lets the last requests reach the server before the two sides are compared.
    // The check sits in the destructor and so covers each test of the fixture.
    ~Construction() override {
        game().wait(0.2);
        EXPECT_EQ(differencesFromServer(), "");
    }
};

TEST_F(Construction, ABoughtBuildingIsPaidOnFreeGroundAndBuiltByAWorker) {
    const int iron = hub().getIron(), experience = hub().getExp();
    TileMapSprite* gun = offer("defense", "machine_gun");
    EXPECT_EQ(gun->getSpriteBackGround()->getState(), PlateState::NoCollision);
    const Tile free = cornerOf(gun);

    dragTile(free, {22, 22});
    EXPECT_EQ(gun->getSpriteBackGround()->getState(), PlateState::Collision);
    tapPicture(kConfirm);
    // Confirming on occupied ground must not charge anything; the offer stays and can be dragged
    // on.
    EXPECT_EQ(hub().getIron(), iron);

    dragTile({22, 22}, free);
    tapPicture(kConfirm);
    EXPECT_EQ(hub().getIron(), iron - 200);
    EXPECT_EQ(hub().getBusy_worker(), 1);
    EXPECT_EQ(hub().cellAt(free), kCellBuilding);
    EXPECT_TRUE(shows("10s"));

    // Slightly more than the 10 seconds shown, so the worker is free and the experience has been
    // paid.
    game().wait(10.1);
    EXPECT_EQ(hub().getBusy_worker(), 0);
    EXPECT_EQ(hub().getExp(), experience + 4);
    tapTile(free);
    EXPECT_TRUE(shows("Level 1"));
}

TEST_F(Construction, AnOfferSurvivesInterruptionsUntilItIsReplacedOrCancelled) {
    const size_t objects = hub().allSpriteVector.size();
    TileMapSprite* first = offer("defense", "machine_gun");
    const Tile place = cornerOf(first);
    // A touch that is cancelled and a request to open the menu for nothing must both leave the
    // offer selected and in place.
    touch(Phase::Began, place);
    touch(Phase::Cancelled, place);
    hub().sendMsgPopBuilderMenu(nullptr);
    EXPECT_EQ(selected(), first);
    EXPECT_EQ(cornerOf(first), place);

    offer("military", "barracks");
    hub().setIsPackageUseBuild(true);
    hub().setIsPackageUseBuildDecor(true);
    // One object more and not two: the second offer has taken the place of the first.
    EXPECT_EQ(hub().allSpriteVector.size(), objects + 1);
    tapPicture(kCancel);
    EXPECT_EQ(hub().allSpriteVector.size(), objects);
    // Cancelling must also clear both inventory flags, or the next purchase would still count as
    // coming from the inventory.
    EXPECT_FALSE(hub().getIsPackageUseBuild() || hub().getIsPackageUseBuildDecor());
}

TEST_F(Construction, WallsLineUpUntilTheAllowanceIsReached) {
    TileMapSprite* first = offer("wall", "wall");
    first->getSpriteModel()->builder_setXYWithMN({25, 32});
    map().moveCamra(0, first->position());
    first->checkResource();
    EXPECT_EQ(levelOf(first), 1);
    // After a paid piece the next one is offered on a neighbouring tile.
    EXPECT_EQ(cornerOf(selected()), (Tile{25, 31}));

    selected()->getSpriteModel()->builder_setXYWithMN({26, 32});
    selected()->checkResource();
    // Pieces at {25, 32} and {26, 32} form a line, and the next offer continues it.
    EXPECT_EQ(cornerOf(selected()), (Tile{27, 32}));
    // The loop ends when no further piece is offered; the bound of 30 only keeps it finite if the
    // allowance is ignored.
    for (int i = 0; i < 30 && selected(); ++i) {
        selected()->getSpriteModel()->builder_setXYWithMN({20 + i, 40});
        // The piece was placed through its model and not by a drag, so the plate is set by hand to
        // let the purchase pass.
        selected()->updateBackGround(PlateState::NoCollision);
        selected()->checkResource();
    }
    EXPECT_EQ(hub().wallVector.size(), 25u);
    // Walls are finished at once and occupy no worker.
    EXPECT_EQ(hub().getBusy_worker(), 0);
}

TEST_F(Construction, TheThirdHutCostsItsOwnPriceAndBringsOneWorker) {
    const int gems = hub().getGem();
    offer("worker", "builder")->checkResource();
    EXPECT_EQ(hub().getGem(), gems - 300);
    EXPECT_EQ(hub().getMax_worker(), 3);
}

TEST_F(Construction, ARefusedInventoryBuildingIsTakenBack) {
    hub().setIsPackageUseBuild(true);
    // The tile is read now because the refusal removes the building.
    const Tile place = cornerOf(offer("defense", "machine_gun"));
    tapPicture(kConfirm);
    game().wait(0.2);
    EXPECT_EQ(objectAt(place), nullptr);
    EXPECT_EQ(hub().cellAt(place), kCellFree);
    EXPECT_NE(scene().child(9527), nullptr);
}

TEST_F(Construction, CancellingRefundsHalfAndRemovesOnlyWhatWasNeverFinished) {
    const int iron = hub().getIron();
    TileMapSprite* gun = offer("defense", "machine_gun");
    const Tile place = cornerOf(gun);
    gun->checkResource();
    gun->cancelBuilderBuildOrUpgrade();
    // Of the 200 paid, 100 come back. The gun was never finished, so it goes and its cell becomes
    // free.
    EXPECT_EQ(hub().getIron(), iron - 100);
    EXPECT_EQ(hub().cellAt(place), kCellFree);

    const int oil = hub().getOil();
    TileMapSprite* barracks = objectAt(kBarracks);
    upgrade(barracks);
    barracks->cancelBuilderBuildOrUpgrade();
    // Cancelling again must change nothing: a second refund would move the oil away from the
    // expected 600 below the start. The barracks had a finished level before, so they stay at
    // level 2.
    barracks->cancelBuilderBuildOrUpgrade();
    EXPECT_EQ(hub().getOil(), oil - 600);
    EXPECT_EQ(levelOf(barracks), 2);
    EXPECT_EQ(barracks->getUpgradeTimer(), nullptr);
    EXPECT_EQ(hub().getBusy_worker(), 0);
}

TEST_F(Construction, AnUpgradeCollectsFirstAndEndsWellUnderADraggingFinger) {
    const int oil = hub().getOil();
    TileMapSprite* well = objectAt(kOilWell);
    upgrade(well);
    // The oil waiting in the well is collected before the upgrade begins, or it would be lost to
    // the player.
    EXPECT_GE(hub().getOil(), oil + 200);

    tapTile(kOilWell);
    touch(Phase::Began, kOilWell);
    touch(Phase::Moved, {22, 30});
    ASSERT_EQ(cornerOf(well), (Tile{22, 30}));
    // It ends just before the server's own countdown, so only the request can have told the server.
    game().wait(17);
    well->getUpgradeTimer()->setTime(1);
    game().wait(1.1);
    EXPECT_EQ(differencesFromServer(), "");
    touch(Phase::Ended, {22, 30});
    // The drag began before the upgrade ended, yet lifting the finger puts the well back on its
    // old tile.
    EXPECT_EQ(cornerOf(well), kOilWell);
    EXPECT_EQ(levelOf(well), 2);

    well->quickDoneBuilder();
    // With no work left to finish, the call raises one assertion and must not add a level.
    EXPECT_EQ(game().takeAssertions().size(), 1u);
    EXPECT_EQ(levelOf(well), 2);
}

TEST_F(Construction, GemsFinishAnUpgradeAtOnce) {
    TileMapSprite* barracks = objectAt(kBarracks);
    upgrade(barracks);
    hub().quicklyFinishByGold(QuicklyFinishUseGold::Construction, getGamfromTime(90), barracks);
    EXPECT_EQ(levelOf(barracks), 3);
    EXPECT_EQ(hub().getBusy_worker(), 0);
}

TEST_F(Construction, AClearedObstacleGivesExperienceGemsAndItsTiles) {
    const int gems = hub().getGem(), experience = hub().getExp();
    spending().executeCostResource(300, ResourceType::Iron, objectAt(kWreck), NorlmalResourceFunction::ClearObstacle);
    EXPECT_EQ(hub().getBusy_worker(), 1);
    game().wait(20.1);
    // Removal of the object, its cells, the worker and the reward are checked together, since the
    // end of one countdown brings them all.
    EXPECT_EQ(objectAt(kWreck), nullptr);
    EXPECT_EQ(hub().cellAt(kWreck), kCellFree);
    EXPECT_EQ(hub().getBusy_worker(), 0);
    EXPECT_EQ(hub().getGem(), gems + 3);
    EXPECT_EQ(hub().getExp(), experience + 6);
}
