/*
 * Carries the presses on the plain shop panels to the hub and the panel host.
 */
#include "economy/shop/ShopTabPanels.h"

#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"

namespace shopTabPanel {

void build(std::span<const Ware> wares, int tag) {
    // A tag outside the table is ignored: four wares accept 0 to 3.
    if (tag >= 0 && tag < std::ssize(wares)) hub().sendMsgBuild(wares[tag].type, wares[tag].name);
}

void sendRifleman() { hub().sendMsgArmy("soldiers", "rifleman"); }

void backToChooser() { panelHost().addShopLayer(ShopTab::Chooser); }

void closeShop() { panelHost().removerShopLayer(); }

}  // namespace shopTabPanel
