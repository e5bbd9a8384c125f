// Where a map object is kept: in one of the layer's nodes, and in the hub's lists.
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "sprite/SpriteBackGround.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

using List = SpriteList DataManager::*;

// Ties a type or name to a list as a pointer to member, which is applied to the hub only at the
// time of use.
struct ListByKey {
    std::string_view key;
    List list;
};

// A type may have several rows, and every matching one counts: "defense" leads to buildingVector
// and to defenseVector.
constexpr ListByKey kListsByType[] = {
    {"base", &DataManager::buildingVector},      {"worker", &DataManager::buildingVector},
    {"military", &DataManager::buildingVector},  {"defense", &DataManager::buildingVector},
    {"resources", &DataManager::buildingVector}, {"resources", &DataManager::resourcesVector},
    {"defense", &DataManager::defenseVector},    {"wall", &DataManager::wallVector},
    {"block", &DataManager::blockVector},        {"decor", &DataManager::decorVector},
    {"item", &DataManager::itemVector},
};

// These lists come on top of those by type. An object of type "defense" named "cannon" ends up in
// allSpriteVector, nonDecorSpriteVector, buildingVector, defenseVector and cannonVector.
constexpr ListByKey kListsByName[] = {
    {"camp", &DataManager::campVector},
    {"barracks", &DataManager::barracksVector},
    {"iron_ore", &DataManager::ironOreVector},
    {"oil_field", &DataManager::oilFieldVector},
    {"oil_refinery", &DataManager::oilRefineryVector},
    {"iron_plant", &DataManager::ironPlantVector},
    {"builder", &DataManager::builderVector},
    {"machine_gun", &DataManager::machineGunVector},
    {"twomode_gun", &DataManager::twomodeGunVector},
    {"cannon", &DataManager::cannonVector},
    {"antiaircraft_gun", &DataManager::antiaircraftGunVector},
    {"fire_tower", &DataManager::fireTowerVector},
    {"x_tower", &DataManager::xTowerVector},
    {"laboratory", &DataManager::laboratoryVector},
    {"special_house", &DataManager::specialHouseVector},
    {"ally_fort", &DataManager::allyFortVector},
    {"hero_altar", &DataManager::heroAltarVector},
};

// Any work mode other than "ground" makes a unit count as flying in the lists.
bool walks(const SpriteModel& unit) { return unit.getSpriteWorkMode() == "ground"; }

bool isCountedByName(const SpriteModel& model) { return model.type() == "decor" || model.type() == "item"; }

// The lists are worked out afresh both when a sprite is added and when it is removed. A sprite's
// type, name, "isclan" mark and work mode must therefore not change while it is listed, or it
// would stay behind in a list that removal no longer finds.
std::vector<List> listsOf(const TileMapSprite& sprite) {
    const SpriteModel& model = *sprite.getSpriteModel();
    if (sprite.isFigure()) {
        // Clan troops are in this one list only, so code that goes through armySpriteVector, such
        // as the defenders' alarm, does not see them.
        if (model.getPropertyForStr("isclan") == "yes") return {&DataManager::clanArmySpriteVector};
        return {&DataManager::armySpriteVector,
                walks(model) ? &DataManager::groundArmySpriteVector : &DataManager::airArmySpriteVector};
    }
    std::vector<List> lists{&DataManager::allSpriteVector};
    if (model.type() != "block" && model.type() != "decor") lists.push_back(&DataManager::nonDecorSpriteVector);
    for (const auto& [type, list] : kListsByType)
        if (model.type() == type) lists.push_back(list);
    for (const auto& [name, list] : kListsByName)
        if (model.name() == name) lists.push_back(list);
    return lists;
}

// Soldiers match none of the named types and so get kOtherTarget, like the remaining buildings.
int targetClassOf(const SpriteModel& model) {
    if (model.type() == "defense") return TileMapSprite::kDefenceTarget;
    if (model.type() == "resources") return TileMapSprite::kResourceTarget;
    if (model.type() == "wall") return TileMapSprite::kWallTarget;
    return isCountedByName(model) ? TileMapSprite::kNoTarget : TileMapSprite::kOtherTarget;
}

}  // namespace

// The sprite is not yet in a node, in the grid or in a list; each caller adds it where it belongs.
TileMapSprite* TileMapLayer::createMapObject(const char* clipFolder, SpriteModel* model) {
    TileMapSprite* sprite = TileMapSprite::create(clipFolder);
    sprite->setisHero(model->type() == "hero");
    sprite->setSpriteModel(model);
    sprite->addTileMapRemoveListener(this);
    return sprite;
}

// The plate hangs on baseNode_, not on the building, so it does not disappear with it;
// removeBuildSprite takes it away separately.
void TileMapLayer::addPlate(TileMapSprite* building) {
    const int side = building->getSpriteModel()->builder_queryTileWidth();
    building->setSpriteBackGround(baseNode_->addChild(SpriteBackGround::create(side)));
}

void TileMapLayer::addSpriteNode(TileMapSprite* sprite) {
    const std::string& name = sprite->getSpriteModelName();
    const bool flies = name == "airship" || name == "airplane" || name == "medicalballoon";
    (flies ? airNode_ : groundNode_)->addChild(sprite);
}

void TileMapLayer::removeSpriteNode(TileMapSprite* sprite, bool cleanUp) { sprite->removeFromParent(cleanUp); }

void TileMapLayer::addSpriteToVector(TileMapSprite* sprite) {
    const SpriteModel& model = *sprite->getSpriteModel();
    sprite->isUnit = sprite->isFigure();
    // Work mode counts only for figures, so a building is never marked as ground.
    sprite->isGround = sprite->isUnit && walks(model);
    sprite->isWall = model.type() == "wall";
    sprite->setAIATTACK(targetClassOf(model));
    for (const List list : listsOf(*sprite)) DataManager::addTileMapSpriteToVector(sprite, hub().*list);
    if (isCountedByName(model)) hub().addDecorItemNum(model.name());
}

// Undoes addSpriteToVector. With remove set to false it stops there, and the sprite keeps its
// node, its cells and its plate.
void TileMapLayer::removeBuildSprite(TileMapSprite* sprite, bool remove) {
    for (const List list : listsOf(*sprite)) DataManager::deleteTileMapSpriteToVector(sprite, hub().*list);
    if (isCountedByName(*sprite->getSpriteModel())) hub().delDecorItemNum(sprite->getSpriteModelName());
    if (!remove) return;
    sprite->removeMapData();
    baseNode_->removeChild(sprite->getSpriteBackGround());
    // Comes last, since taking the sprite from its parent with clean-up may end its life, and the
    // steps above still read its model, cells and plate.
    removeSpriteNode(sprite, true);
}
