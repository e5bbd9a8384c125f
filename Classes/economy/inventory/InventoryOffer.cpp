/*
 * Marks on the hub whether a stored building or decoration is being offered before it sends the
 * build message, and can cancel that placement later.
 */
#include "economy/inventory/InventoryOffer.h"

#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

void offerFromInventory(const std::string& type, const std::string& name, bool isDecoration) {
    // Both flags are written, so one left from an earlier offer cannot stay set beside the new
    // one.
    hub().setIsPackageUseBuild(!isDecoration);
    hub().setIsPackageUseBuildDecor(isDecoration);
    hub().sendMsgBuild(type, name);
}

void withdrawInventoryOffer() {
    TileMapSprite* offered = hub().getTouchSprite();
    const bool fromInventory = hub().getIsPackageUseBuild() || hub().getIsPackageUseBuildDecor();
    if (fromInventory && offered && offered->isBeingPlaced()) offered->cancelBuiderBuild();
}
