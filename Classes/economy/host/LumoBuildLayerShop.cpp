/*
 * Puts the shop and the campaign screen into the popup container. Both clear the dialog first and
 * are opened under their own tags. The shop's black backdrop is a sibling of the page with a
 * separate tag, so it can be removed alone, while the campaign's backdrop is a child of its screen
 * and goes with it.
 */
#include "economy/host/LumoBuildLayer.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/inventory/InventoryOffer.h"
#include "economy/shop/GameShopLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/LumoBuildMainShop.h"
#include "economy/shop/LumoBuildTollgateleft.h"
#include "economy/shop/LumoBuildTollgateright.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kCampaignStars = 150;

Node* makeShopPage(ShopTab tab) {
    if (tab == ShopTab::Chooser) return LumoBuildMainShop::runThisNode("lmbResources/Ui_MainShop.lmbi");
    return GameShopLayer::runThisNode("lmbResources/GameShopLayer.lmbi", tab);
}

void addCampaignHalf(Node* screen, Node* half, std::string_view complaint) {
    if (!screen->addChild(half)) logWarning("{}", complaint);
}

// The count hangs on the title picture, not on the screen, so it moves with the title. With 42
// stars it reads "42/150".
void addCampaignTitle(Node* screen, int stars) {
    Sprite* title = addPicture(screen, "Public_pictures/biaoti.png", 0.25f, 0.96f);
    addPicture(title, "Public_pictures/juqing.png", 0.5f, -0.28f);
    place(title, getNameLable(fmt::format("{}/{}", stars, kCampaignStars)), 0.6f, 0.45f);
}

}  // namespace

void LumoBuildLayer::addShopLayer(ShopTab tab, bool /*flag*/) {
    removeDialogLayer();
    withdrawInventoryOffer();
    Node* page = makeShopPage(tab);
    // The page is built before the old one is removed, so a layout that cannot be read leaves the
    // shop that is already open in place.
    if (!page) return;

    popupContainer_->removeChildByTag(kShop);
    popupContainer_->addChild(make<ColorLayer>(kBlack), 0, kShopBackdrop);
    open(page, kShop, Pop::No);
}

void LumoBuildLayer::removerShopLayer() { closeAll(); }

void LumoBuildLayer::removeBlackLayer() { popupContainer_->removeChildByTag(kShopBackdrop); }

void LumoBuildLayer::addFightChoiceLayer() {
    removeDialogLayer();
    auto* screen = make<Layer>();
    // The screen is opened empty and filled afterwards. A half that cannot be added is logged, and
    // the rest of the screen is still built.
    open(screen, kCampaign, Pop::No);
    screen->addChild(make<ColorLayer>(kBlack));

    const char* list =
        isSmallScreen() ? "lmbResources/Ui_Tollgate_left.lmbi" : "lmbResources/Ui_Tollgate_left_Android.lmbi";
    const char* finder =
        isSmallScreen() ? "lmbResources/Ui_Tollgate_right.lmbi" : "lmbResources/Ui_Tollgate_right_Andriod.lmbi";
    addCampaignHalf(screen, LumoBuildTollgateleft::runThisNode(list), "+++++++++++++++++++++++++");
    addCampaignHalf(screen, LumoBuildTollgateright::runThisNode(finder), "-------------------------");
    addCampaignTitle(screen, nowlevelstar);
}

void LumoBuildLayer::removeFightChoiceLayer() { close(kCampaign); }
