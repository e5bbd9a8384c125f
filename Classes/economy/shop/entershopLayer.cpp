/*
 * Lays out the dialog for a player short of gems and routes its button to the treasure tab and its
 * closing to the panel host.
 */
#include "economy/shop/entershopLayer.h"

#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

entershopLayer::entershopLayer() {
    buildCard(kMenuPriority);
    addPicture(card_, "Public_pictures/menu_background_2.png", 0.5f, 0.86f);
    place(card_, getLable("宝石不足", 35), 0.49f, 0.86f)->setColor(kBlack);
    addPicture(card_, "farmers_1.png", 0.5f, 0.43f);

    const Size box{card_->width() * 0.826f, card_->height() * 0.5f};
    // The text sits higher on a small screen, at 0.6 instead of 0.45 of the card's height.
    SystemLabel* body =
        place(card_, create_auto("是否进入商店购买更多宝石？", 22, box), 0.5f, isSmallScreen() ? 0.6f : 0.45f);
    body->setColor(kBlack);
    fitSmallScreen(body);
    place(button_, getLable("进入", 22), 0.44f, 0.49f)->setOutline(kTextRim);
}

// Opens the shop directly on the tab, without passing through the chooser.
void entershopLayer::callbackEnter() { panelHost().addShopLayer(ShopTab::Treasure, true); }

void entershopLayer::callbackClosed() { panelHost().removeenterShopLayer(); }
