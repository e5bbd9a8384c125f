/*
 * Keeps the map's occupied tiles in step with a building by passing the hub the tiles it leaves,
 * the tiles it takes and the kind of cell to write.
 */
#include "sprite/BuildingRequests.h"

int TileMapSprite::gridCell() const {
    if (model_->name() == "wall") return kCellWall;
    return isScenery() ? kCellScenery : kCellBuilding;
}

void TileMapSprite::addMapData() {
    hub().updateMapData({}, model_->builder_getCollisionMN(), gridCell());
    model_->setProperty("isAddMap", "yes");
}

void TileMapSprite::removeMapData() {
    // Without the mark set by addMapData the tiles may belong to another building, so nothing is
    // freed.
    if (model_->getPropertyForStr("isAddMap") != "yes") return;
    hub().updateMapData(model_->builder_getCollisionMN(), {}, kCellFree);
}

void TileMapSprite::updateMapData() {
    hub().updateMapData(model_->builder_getSaveCollisionMN(), model_->builder_getCollisionMN(), gridCell());
    hub().updateAstar();
}

void TileMapSprite::moveBuilder() {
    updateMapData();
    const Tile to = model_->builder_clacMN();
    if (!isBeingPlaced()) report<HTTP_SEND_BUILDER_MOVE>(to.m, to.n);
}
