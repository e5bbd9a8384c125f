/*
 * Checks the shop at two levels on the starter town. The first tests compute a ShopOffer straight
 * from the item lists and compare price, limits and availability. The others tap through the open
 * shop and look at the hub's stocks, the selected building and, after a purchase, whether game and
 * server still agree. Taps use fixed screen positions, so the list must be at rest when they come.
 */
#include "Classes/support/TownTest.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/ShopOffer.h"
#include "economy/shop/ShopTabPanels.h"
#include "scene/SpriteFrame.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace testing;

namespace {

class Shop : public TownTest {
protected:
    static ShopOffer offerOf(ShopTab tab, const std::string& name) {
        // The name must be listed under that tab, because the search result is dereferenced
        // directly.
        return ShopOffer::of(tab, *std::ranges::find(shopItemsOf(tab), name, &struct_shop::name));
    }
    // Items stand 178 apart: row 2 is tapped at x = 97 + 356 = 453.
    void buy(int row) { game().tap({97 + 178 * row, 125}); }
};

TEST_F(Shop, SellsBuildingsUpToTheirLimitAndTheBasesLevel) {
    logIn("starter");
    // An item is unavailable for one of two reasons here: the iron_plant has reached its limit of
    // 1, while the special_house has a limit of 0 and stays locked until level 4.
    const struct {
        ShopTab tab;
        const char *name, *time;
        int price, owned, limit, lockedUntil;
        bool available;
    } cases[] = {
        {ShopTab::Resources, "builder", "none", 300, 2, 5, 0, true},
        {ShopTab::Resources, "iron_plant", "10s", 300, 1, 1, 0, false},
        {ShopTab::Army, "barracks", "10s", 200, 1, 2, 0, true},
        {ShopTab::Army, "special_house", "10m", 10000, 0, 0, 4, false},
        {ShopTab::Defenses, "wall", "None", 30, 11, 25, 0, true},
        {ShopTab::Decorations, "statue_gear", "None", 500, 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        const ShopOffer offer = offerOf(c.tab, c.name);
        // Compares the three fields of placing in their order: time, owned, limit.
        EXPECT_THAT(*offer.placing, FieldsAre(c.time, c.owned, c.limit)) << c.name;
        EXPECT_EQ(offer.price.amount, c.price) << c.name;
        // An offer without a lock holds no value, which the table writes as 0.
        EXPECT_EQ(offer.lockedUntil.value_or(0), c.lockedUntil) << c.name;
        EXPECT_EQ(offer.available, c.available) << c.name;
    }
}

TEST_F(Shop, EveryItemHasItsPicture) {
    logIn("starter");
    for (int tab = 1; tab <= 6; ++tab) {
        // Without this check an empty tab would pass, as the loop below would have nothing to
        // test.
        EXPECT_THAT(shopItemsOf(ShopTab{tab}), Not(IsEmpty()));
        for (const struct_shop& item : shopItemsOf(ShopTab{tab})) EXPECT_NE(SpriteFrame::named(item.pic), nullptr);
    }
}

TEST_F(Shop, SellsOnlyTreasureThatFits) {
    logIn("starter");
    // The store holds 3000. oil_50 is a fixed 1500 and needs that much room, so 1501 in stock is
    // one too many. oil_100 fills what is left: 1 at 2999, and 0 rather than a negative amount at
    // 3500.
    const struct {
        const char* name;
        int stock, amount;
        bool available;
    } cases[] = {{"oil_50", 1500, 1500, true},
                 {"oil_50", 1501, 1500, false},
                 {"oil_100", 2999, 1, true},
                 {"oil_100", 3000, 0, false},
                 {"oil_100", 3500, 0, false}};
    for (const auto& c : cases) {
        hub().setOil(c.stock);
        const ShopOffer offer = offerOf(ShopTab::Treasure, c.name);
        EXPECT_EQ(offer.amount, c.amount) << c.stock;
        EXPECT_EQ(offer.available, c.available) << c.stock;
    }
}

TEST_F(Shop, AStoreThatFilledUpMeanwhileCostsNoGems) {
    logIn("starter");
    panelHost().addShopLayer(ShopTab::Treasure);
    // The shop was built while there was still room. The purchase must look at the stock again
    // when tapped, not rely on the offer on display.
    hub().setOil(3000);
    buy(2);
    EXPECT_FALSE(panelHost().hasOpenPanel());
    EXPECT_EQ(hub().getGem(), 500);
}

TEST_F(Shop, SkillPointsArePaidInGems) {
    logIn("starter");
    panelHost().addShopLayer(ShopTab::Treasure);
    game().drag({700, 250}, {50, 250}, 0.2f);
    // The list must have stopped gliding before the tap at a fixed position.
    game().wait(2);
    game().tap({525, 125});
    EXPECT_EQ(hub().getSkillBook(), 5);
    // Five books cost 50 of the 500 gems.
    EXPECT_EQ(hub().getGem(), 450);
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(Shop, APurchaseDoesNotInheritTheInventorysFreePlacement) {
    logIn("starter");
    // Sets up a free placement from the inventory that is still pending when the shop opens.
    hub().setIsPackageUseBuild(true);
    offer("military", "barracks");
    panelHost().addShopLayer(ShopTab::Defenses);
    buy(0);
    tapPicture("Ui_Right_0.png");
    // 200 of the 2,500 iron are gone, so the defence was paid for in spite of the flag set above.
    EXPECT_EQ(hub().getIron(), 2300);
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(Shop, TheTutorialChoosesTheCategoryAndTheItem) {
    logIn("starter");
    panelHost().addShopLayer(ShopTab::Chooser);
    tutorial().isScriptRunning = true;
    tutorial().shiledType = GameScript::kShopChooser;
    tutorial().shiledIndex = static_cast<int>(ShopTab::Resources);
    // Of these buttons only the one for Resources may work: the other category, the exit and the
    // way back are blocked.
    for (const char* button : {"shop_tab4_0.png", "button_exit_0.png", "shop_tab2_0.png", "shop_return_0.png"}) {
        tapPicture(button);
    }
    // buy() expects the list unscrolled, so this drag must not move it.
    game().drag({700, 250}, {50, 250}, 0.2f);
    // The neighbouring item is refused and the page stays open; the next tap gets the iron_ore.
    buy(1);
    EXPECT_TRUE(Screen().showsPicture("Shop_Resources.png"));
    buy(2);
    EXPECT_EQ(selected()->getSpriteModelName(), "iron_ore");
}

TEST_F(Shop, APlainTabPanelOffersItsBuildingAndCloses) {
    logIn("starter");
    // Added straight to the popup container, without addShopLayer(). The panel must still offer
    // its building and close itself.
    panelHost().getPopupContainer()->addChild(LumoBuildShopDefenses::runThisNode("lmbShopTabs/Defenses.lmbi"));
    tapPicture("shop_antiaircraft_gun.png");
    EXPECT_EQ(selected()->getSpriteModelName(), "antiaircraft_gun");
    EXPECT_FALSE(panelHost().hasOpenPanel());
}

}  // namespace
