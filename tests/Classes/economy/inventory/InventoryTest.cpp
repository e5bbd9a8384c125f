/*
 * Takes a free building from the inventory, leaves it unplaced in several ways, and checks that
 * the free offer ends each time and that a later purchase is paid for.
 */
#include "Classes/support/TownTest.h"
#include "economy/host/LumoBuildLayer.h"

using namespace engine;

namespace {

class Inventory : public TownTest {
protected:
    /// The first is a machine gun.
    void offerFirstBuilding() {
        panelHost().addKnapsackLayer();
        game().tapOn(Screen::Kind::Picture, "knapsack_5.png", 1);
        game().wait(1);
        ASSERT_TRUE(hub().getIsPackageUseBuild());
    }
};

TEST_F(Inventory, AnOfferThatIsNotPlacedMakesNothingElseFree) {
    logIn("rewarded");
    // Cancelling the placement, visiting the shop, reopening the inventory and coming home again
    // each have to clear the flag.
    const std::function<void()> waysOut[] = {
        [this] { tapPicture("Ui_Wrong_0.png"); },
        [] {
            panelHost().addShopLayer(ShopTab::Chooser);
            panelHost().removerShopLayer();
        },
        [this] {
            panelHost().addKnapsackLayer();
            tapPicture("button_exit_0.png");
        },
        [this] { comeHomeAgain(); },
    };
    for (const auto& leave : waysOut) {
        offerFirstBuilding();
        leave();
        // The loop variable is a reference into the array, so the pointer difference gives the
        // index of the way out that failed.
        EXPECT_FALSE(hub().getIsPackageUseBuild()) << &leave - waysOut;
    }

    const int iron = hub().getIron();
    offer("defense", "machine_gun")->checkResource();
    EXPECT_LT(hub().getIron(), iron);
    EXPECT_EQ(differencesFromServer(), "");
}

}  // namespace
