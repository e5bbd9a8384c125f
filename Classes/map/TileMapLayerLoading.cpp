// Turns the server's map reply into the living town.
#include "ZornClipAnimateCache.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "map/TileMapLayer.h"
#include "scene/SpriteFrame.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr const char* kTownSheets[] = {"Map/Ui_BuildShift.plist", "Public_pictures/Ui_Make.plist",
                                       "Public_pictures/Ui_Words.plist"};

// An empty reply leaves the levels already in the hub as they are. Any other reply replaces them:
// the map is cleared first, so a level the reply no longer lists does not linger.
void loadResearchLevels(const Json& levels) {
    if (levels.empty()) return;
    hub().armyLvMap.clear();
    for (const char* category : {"soldiers", "spells"})
        for (const Json& level : levels[category]) hub().setArmLv(level.name(), level.asInt());
}

/// What a town's record says beyond what every map's does.
void settleInTown(TileMapSprite* building) {
    SpriteModel* model = building->getSpriteModel();
    const Json& record = model->getServerJSonnode();
    // A record without "hp" keeps the hitpoints its model was created with. Zero hitpoints also
    // mark the building "destroyed", and resumeWork skips by that state, so this has to run before
    // it.
    if (record.has("hp")) {
        model->setProperty("hitpoints", record["hp"].asInt());
        if (record["hp"].asInt() == 0) model->setProperty("state", "destroyed");
    }

    // The altar's level goes into a singleton shared by the whole game, so an altar met anywhere
    // but in GamePlace::Home is not recorded there.
    if (model->name() == "hero_altar" && hub().getGamePlace() == GamePlace::Home) {
        HeroDateManager::getInstance()->getHeroAltarInfo()->setHeroAltarLevel(model->level());
        HeroDateManager::getInstance()->setIsHeveHeroAltar(true);
    } else if (model->name() == "base") {
        building->updateSearchPrice();
        if (hub().getIstutoral()) tutorial().savedSprite = building;
    }
}

/// A ruin waits until the tick has healed it. What still stands can be used at once, so it must know its work.
void resumeWork() {
    for (TileMapSprite* building : hub().allSpriteVector) {
        if (building->getSpriteModel()->state() == "destroyed") continue;
        building->updateState();
        building->updateWorkState(true);
    }
}

}  // namespace

// The order matters. The old lists are emptied before objects are appended to them, and the camps
// must be listed before createArmy looks for one with room. Tombs come after the objects because
// addTomb refuses an occupied cell, and resumeWork comes after settleInTown has marked the ruins.
void TileMapLayer::readHomeData() {
    for (const char* sheet : kTownSheets) SpriteFrame::loadSheet(sheet);
    if (hub().getIstutoral())
        zorn::ZornClipAnimateCache::sharedClipAnimateCache()->addClipAnimate("Animation/building/oil_field.xml");

    const Json data = hub().getUserMapDataCache()["data"];
    hub().cleanVector();
    loadResearchLevels(data["level_info"]);
    loadMapObjects(data["map"]);
    for (TileMapSprite* building : hub().allSpriteVector) settleInTown(building);
    loadStocks(data["storage"]);
    // The stock holds a count for each name, while the map needs one sprite for each soldier. A
    // count of 3 makes three createArmy calls, each of which searches the camps again, so one kind
    // may be spread over several camps.
    for (const auto& troops : hub().armyVector) {
        const Json kind = Json::object({{"type", "soldiers"}, {"name", troops.name}});
        for (int i = 0; i < troops.count; ++i) createArmy(kind);
    }
    loadTombs(data["tomb"]);
    updateItemEffect();
    resumeWork();
    hub().refeshWorkerHouseState();

    // Messages are accepted only from here on, when the camps and building lists that the handlers
    // use are filled.
    hub().registerNotification({this, &TileMapLayer::onMsgReceive_Build}, "build");
    hub().registerNotification({this, &TileMapLayer::onMsgReceive_Army}, "army");
    if (hub().getGamePlace() == GamePlace::Home) {
        requestFriends();
        requestInbox();
    }
}

// Works in two passes: the first creates every object and enters it in the grid, the second puts
// it in the hub's lists.
void TileMapLayer::loadMapObjects(const Json& map) {
    hub().cleanMapData();
    SpriteList objects;
    for (const Json& row : map) {
        for (const Json& record : row) {
            // An object that the tables do not know would have no picture and no size; it is left off the map.
            if (hub().getDataFromUserData(record["type"].asString(), record["name"].asString()).isNull()) {
                logWarning("the map holds an unknown object at {}, {}", row.name(), record.name());
                continue;
            }
            // The model is built from a row, so each record is wrapped again under its row's name.
            // A row "5" with records "7" and "9" becomes two rows named "5" with one record each.
            objects.push_back(loadMapObject({row.name(), Json::object({record})}));
        }
    }

    // Each wall that enters the grid makes every listed wall pick its joints again, so they are listed last.
    for (TileMapSprite* object : objects) addSpriteToVector(object);
    // One pass over the complete list settles all joints. With 200 walls, listing each as it
    // entered would mean about 20,000 choices instead of 200.
    hub().updateWallState();
}

// Returns an object that stands in the grid and in the scene but is in none of the hub's lists
// yet; the caller must still pass it to addSpriteToVector.
TileMapSprite* TileMapLayer::loadMapObject(const Json& row) {
    SpriteModel* model = SpriteModel::createWithBuilderNode(row);
    TileMapSprite* object = createMapObject(TileMapSprite::kBuildingClips, model);
    object->addMapData();
    model->builder_saveXY();
    if (model->builder_queryTileWidth() > 1 && model->type() != "block") addPlate(object);
    addSpriteNode(object);
    if (model->name() == "base") hub().setSpriteModel_base(model);
    return object;
}

void TileMapLayer::loadStocks(const Json& storage) {
    hub().armyVector.clear();
    hub().magicVector.clear();
    for (const Json& troops : storage["soldiers"]) hub().setArmCount(troops.name(), troops.asInt());
    for (const Json& spells : storage["spells"]) hub().setMagicCount(spells.name(), spells.asInt());
    if (storage.has("other")) loadOwnClanTroops(storage["other"]);
}

// The keys carry data here: the outer one is the troop's name, the inner one its level. {"tank":
// {"3": 5}} becomes one entry with name "tank", count 5 and level 3.
std::vector<struct_clanArmy> TileMapLayer::readClanTroops(const Json& troops) {
    std::vector<struct_clanArmy> entries;
    for (const Json& levels : troops)
        for (const Json& count : levels)
            entries.push_back({.name = levels.name(), .count = count.asInt(), .level = toInt(count.name())});
    return entries;
}

// The wait list keeps the levels apart, but the hub's count goes by name alone: 5 tanks of level 3
// and 2 of level 4 raise "tank" by 7.
void TileMapLayer::loadOwnClanTroops(const Json& troops) {
    hub().attackClanArmyWaitVector = readClanTroops(troops);
    for (const struct_clanArmy& entry : hub().attackClanArmyWaitVector)
        for (int i = 0; i < entry.count; ++i) hub().increaseClanArmCount(entry.name);
}

void TileMapLayer::loadTombs(const Json& tombs) {
    hasTombs_ = !tombs.empty();
    for (const Json& tomb : tombs) addTomb(Tile{tomb[0].asInt(), tomb[1].asInt()});
}
