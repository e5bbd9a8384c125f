/*
 * Opens the category whose button was tapped, by reading the button's tag as a ShopTab, and lets a
 * running tutorial restrict both the choice and the exit.
 */
#include "economy/shop/LumoBuildMainShop.h"

#include "app/WaitLayer.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "tutorial/GameScript.h"

using namespace engine;

void LumoBuildMainShop::OnMenuMainShopClicked(Node* sender) {
    // Must come before the wait layer, which would otherwise appear with no list on its way to
    // remove it.
    if (tutorial().blocksIn(GameScript::kShopChooser, sender->tag())) return;

    hub().playEffect("button_click");
    WaitLayer::addWaitLayer();  // the item list takes it away
    panelHost().addShopLayer(static_cast<ShopTab>(sender->tag()));
    tutorial().nextScript();
}

void LumoBuildMainShop::OnContrllorExitClicked() {
    if (!tutorial().pointsAt(GameScript::kShopChooser)) panelHost().removerShopLayer();
}
