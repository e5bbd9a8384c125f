/*
 * Keeps the lists of map objects, the selected building and the occupancy grid of the current map.
 * spriteLists is the one register of sprite lists, through which a single object is forgotten or
 * the whole map is cleared. A change of tiles goes through updateMapData, and updateAstar then
 * hands the grid to the path finder.
 */
#include "data/DataManager.h"

#include "ai/blackboard/AStar.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/SpriteAI.h"
#include "sprite/SpriteBackGround.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kSelectedZOrder = 1000;

}  // namespace

std::vector<SpriteList*> DataManager::spriteLists() {
    // A new sprite list must be added here, or forgetMapObject and cleanVector would leave
    // pointers to removed sprites in it.
    return {&allSpriteVector,     &nonDecorSpriteVector, &buildingVector,      &wallVector,
            &defenseVector,       &resourcesVector,      &decorVector,         &itemVector,
            &blockVector,         &campVector,           &builderVector,       &barracksVector,
            &laboratoryVector,    &specialHouseVector,   &allyFortVector,      &heroAltarVector,
            &ironPlantVector,     &oilRefineryVector,    &ironOreVector,       &oilFieldVector,
            &machineGunVector,    &twomodeGunVector,     &cannonVector,        &antiaircraftGunVector,
            &fireTowerVector,     &xTowerVector,         &armySpriteVector,    &groundArmySpriteVector,
            &airArmySpriteVector, &clanArmySpriteVector, &attackedSpriteVector};
}

void DataManager::forgetMapObject(TileMapSprite* sprite) {
    for (SpriteList* list : spriteLists()) deleteTileMapSpriteToVector(sprite, *list);
}

void DataManager::cleanVector() {
    for (SpriteList* list : spriteLists()) list->clear();
    decorItemNumMap.clear();
    tombVector.clear();

    for (DeployMap* drops : {&armyDeployMap, &magicDeployMap, &clanDeployMap, &heroDeployMap}) drops->clear();
    battleRecordArmyMap.clear();
    attackClanArmyVector.clear();
    defenceClanArmyVector.clear();
    attackClanArmyWaitVector.clear();
    battleRate_ = battleEndRate_ = 0;
    astarCollisionPoint_.reset();
    astarCollision_.reset();
    aiCollisionTable_.clear();

    friendVector.clear();
    messageVector.clear();
    battleRecordVector.clear();
    // Callbacks still waiting are dropped without being run.
    uiCallbackMap_.clear();
    spending().clearMessages();
    SpriteAI::shareAI()->cleanAI();
}

int DataManager::getBaseLv() const { return baseModel_ ? baseModel_->level() : 0; }

void DataManager::setTouchSprite(TileMapSprite* building) {
    // The old selection is put back before the new one is stored. If the same building is passed
    // again, it is raised after its own reorder and so stays on top. Null just clears the
    // selection.
    if (TileMapSprite* previous = touchSprite_) {
        previous->getSpriteModel()->builder_restoreXY();
        previous->updateBackGround(PlateState::Normal);
        previous->reorder();
        previous->RemoveNameNode();
    }
    touchSprite_ = building;
    if (building) building->setZOrder(kSelectedZOrder);
}

void DataManager::updateMapData(const std::vector<Tile>& oldTiles, const std::vector<Tile>& newTiles, int cell) {
    const auto write = [this](const std::vector<Tile>& footprint, int value) {
        for (const Tile tile : footprint) {
            if (tiles::isOnMap(tile)) occupancyGrid_[tile.m * kMapTiles + tile.n] = value;
        }
    };
    // The old tiles are freed first, so that a tile in both footprints ends up occupied: moving
    // from tiles A and B to B and C leaves A free and B taken.
    write(oldTiles, kCellFree);
    write(newTiles, cell);
    // cell also decides whether walls are redrawn. Removing a wall therefore needs kCellWall with
    // empty newTiles, or its neighbours keep their joints.
    if (cell == kCellWall) updateWallState();
}

// Writing its state again makes each wall look at its neighbours and pick its shape anew.
void DataManager::updateWallState() {
    for (TileMapSprite* wall : wallVector) {
        SpriteModel* model = wall->getSpriteModel();
        model->setProperty("state", model->state());
    }
}

void DataManager::updateAstar() {
    // An existing finder is given the new map instead of being replaced, so pointers to it stay
    // valid. updateMapData does not call this itself.
    if (astar_) return astar_->setMap(getMapData(), kMapTiles, kMapTiles);
    astar_ = std::make_unique<AStar>(getMapData(), kMapTiles, kMapTiles);
}
