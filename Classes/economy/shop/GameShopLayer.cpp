/*
 * Fills the shop's window for one category with its title picture, the player's totals and the
 * item list, and ignores the exit and return buttons while a tutorial script runs.
 */
#include "economy/shop/GameShopLayer.h"

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/ShopScrollLayer.h"
#include "tutorial/GameScript.h"

namespace {
constexpr int kTotals = 0;
}

void GameShopLayer::setShopLayer(ShopTab tab) {
    // Tabs count from 1 here and the pictures from 0.
    addPicture(this, GameConstants::ShopTabPictures.at(static_cast<int>(tab) - 1), 0.5f, 0.93f);

    int anchor = 0;
    // The order must match the tags 0, 1 and 2 of the anchors under the kTotals node.
    for (const int total : {hub().getOil(), hub().getIron(), hub().getGem()}) {
        find({kTotals, anchor++})->addChild(getPandelLable(std::to_string(total)));
    }
    addChild(ShopScrollLayer::create())->setShopScrollLayer(tab);
}

void GameShopLayer::OnContrllorExitClicked() {
    if (!tutorial().isScriptRunning) panelHost().removerShopLayer();
}

void GameShopLayer::OnContrllorReturnClicked() {
    if (!tutorial().isScriptRunning) panelHost().addShopLayer(ShopTab::Chooser);
}
