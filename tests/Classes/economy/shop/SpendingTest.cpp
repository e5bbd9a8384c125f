/*
 * Runs payments through executeCostResource() in a real town and follows what happens when
 * something is missing. A price above the store's capacity is refused with a warning; a smaller
 * shortfall opens a dialog that sells the missing oil or a worker for gems and then carries on
 * with the deed. The map takes no touches while a dialog is up, so the tests also check that it is
 * live again afterwards.
 */
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "map/TileMapLayer.h"
#include "scene/Label.h"
#include "sprite/TileMapSprite.h"
#include "support/GameTest.h"

using namespace engine;

namespace {

using Deed = NorlmalResourceFunction;

/// The starter town: 2,500 oil and iron, 500 gems and two idle workers.
class Spending : public GameTest {
protected:
    Spending() { logIn("starter"); }

    static TileMapSprite* mine() { return hub().ironOreVector.front(); }
    static const std::string& stateOf(const TileMapSprite* building) { return building->getSpriteModel()->state(); }
    static bool isDialogOpen() { return panelHost().popup(LumoBuildLayer::kShortfall) != nullptr; }
    static bool isMapLive() { return hub().getMap_layer()->isTouchEnabled(); }

    static void upgrade(TileMapSprite* building, int oil) {
        spending().executeCostResource(oil, ResourceType::Oil, building, Deed::Upgrade);
    }
    // Two upgrades that cost nothing use up both idle workers and leave the stocks as they were.
    static void occupyWorkers() {
        upgrade(hub().oilFieldVector.front(), 0);
        upgrade(hub().machineGunVector.front(), 0);
    }
    // The building offered becomes the hub's touched sprite. It is not paid for until the
    // placement is confirmed.
    static TileMapSprite* offerMine() {
        hub().sendMsgBuild("resources", "iron_ore");
        return hub().getTouchSprite();
    }
    void payGems() { tapPicture("button_acceleration_0.png"); }
};

TEST_F(Spending, PaysUpToTheLastDrop) {
    // A price equal to the whole stock is no shortfall: the upgrade starts without a dialog.
    upgrade(mine(), 2500);
    EXPECT_EQ(hub().getOil(), 0);
    EXPECT_NE(stateOf(mine()), "normal");
    EXPECT_FALSE(isDialogOpen());
}

TEST_F(Spending, APriceAboveTheCapacityCancelsAPlacement) {
    // A weak pointer, because the refusal destroys the building and the test must be able to see
    // that.
    const Weak<TileMapSprite> offered = offerMine();
    // One more than the store can ever hold, so buying oil could not help and no dialog is
    // offered.
    spending().executeCostResource(hub().getMax_oil() + 1, ResourceType::Oil, offered, Deed::Build);
    game().wait(0.1);
    EXPECT_TRUE(shows("超过当前资源上限，请升级或建造更多炼油厂"));
    EXPECT_TRUE(offered.expired());
    EXPECT_EQ(hub().getOil(), 2500);
}

TEST_F(Spending, BuysMissingOilAndThenAWorker) {
    occupyWorkers();
    hub().setOil(100);
    upgrade(mine(), 600);
    // Asked while the first dialog is open. It must neither add a second dialog nor replace the
    // price of 600.
    upgrade(mine(), 700);
    EXPECT_EQ(panelHost().getPopupContainer()->childCount(), 1);
    EXPECT_TRUE(shows("你需要更多石油"));

    payGems();
    // The missing 500 oil cost 3 gems. The deed then stops again, this time for a worker.
    EXPECT_EQ(hub().getGem(), 497);
    EXPECT_TRUE(shows("你需要更多工人"));
    EXPECT_FALSE(isMapLive());

    payGems();
    EXPECT_LT(hub().getGem(), 497);
    // 100 in stock plus 500 bought, less the price of 600.
    EXPECT_EQ(hub().getOil(), 0);
    EXPECT_NE(stateOf(mine()), "normal");
    EXPECT_TRUE(isMapLive());
}

TEST_F(Spending, ChargesNoGemsOnceNothingIsMissing) {
    hub().setOil(100);
    upgrade(mine(), 600);
    // The stock grows behind the dialog. The shortfall is worked out again on payment: no gems,
    // and 2000 - 600 = 1400 oil left.
    hub().setOil(2000);
    payGems();
    EXPECT_EQ(hub().getGem(), 500);
    EXPECT_EQ(hub().getOil(), 1400);
}

TEST_F(Spending, PaysNothingForAPlacementCancelledBehindTheDialog) {
    hub().setOil(0);
    TileMapSprite* offered = offerMine();
    offered->checkResource();
    // The building goes while the dialog still waits to pay for it. The payment must notice, take
    // nothing and release the map.
    offered->cancelBuiderBuild();
    payGems();
    EXPECT_EQ(hub().getGem(), 500);
    EXPECT_FALSE(isDialogOpen());
    EXPECT_TRUE(isMapLive());
}

TEST_F(Spending, TooFewGemsCloseEverythingAndOfferTheShop) {
    hub().setOil(0);
    // One gem short of the 3 that 500 oil cost.
    hub().setGem(2);
    upgrade(mine(), 500);
    payGems();
    EXPECT_TRUE(shows("宝石不足"));
    EXPECT_FALSE(isDialogOpen());
    EXPECT_EQ(hub().getGem(), 2);
    EXPECT_EQ(stateOf(mine()), "normal");

    tapPicture("button_exit_0.png");
    EXPECT_TRUE(isMapLive());
}

TEST_F(Spending, OnlyThePlacementOfAnInventoryBuildingIsFree) {
    occupyWorkers();
    hub().setOil(2500);
    hub().setIsPackageUseBuild(true);
    // The inventory flag is set, yet training troops is charged in full.
    spending().executeCostResource(2500, ResourceType::Oil, hub().barracksVector.front(), Deed::TrainTroop,
                                   Json("swordman", 1));
    EXPECT_EQ(hub().getOil(), 0);

    // Neither the price nor the capacity matters for this placement, but it still needs a worker.
    spending().executeCostResource(999999, ResourceType::Oil, offerMine(), Deed::Build);
    EXPECT_TRUE(shows("你需要更多工人"));
    payGems();
    EXPECT_FALSE(isDialogOpen());
    EXPECT_FALSE(shows("超过当前资源上限"));
}

TEST_F(Spending, GoingShoppingEndsAnInventoryPlacement) {
    hub().setIsPackageUseBuild(true);
    offerMine();
    panelHost().addShopLayer(ShopTab::Chooser);
    // The shop covers the map, so the next building is confirmed once it has closed.
    panelHost().removerShopLayer();
    offerMine()->checkResource();
    // Oil and iron start at 2,500 each. Any charge brings the sum below 5,000, whichever of them
    // the mine costs.
    EXPECT_LT(hub().getOil() + hub().getIron(), 5000);
}

TEST_F(Spending, NewMessagesPushOlderOnesUpUntilTheyFade) {
    showWarning("一");
    // The newest message is the last child of the scene, so it has to be caught before the next
    // one is shown.
    const Weak<Node> first = scene().children().back().get();
    showWarning("二");
    spending().showNolmalMassageLayer("三", kRed, 10);
    // The two later messages have raised the first by 55 in all.
    EXPECT_EQ(first->position().y, 360 + 35 + 20);
    game().wait(4.5);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(shows("三"));
}

}  // namespace
