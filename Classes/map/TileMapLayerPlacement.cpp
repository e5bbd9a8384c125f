// Where new things first stand in town: bought buildings, the next wall, workers and trained troops.
#include <algorithm>

#include "data/DataManager.h"
#include "data/MSGObject.h"
#include "map/TileMapLayer.h"
#include "sprite/FreeGround.h"
#include "sprite/SpriteAI.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr float kPanSeconds = 0.5f;

Json kindOf(const char* type, const char* name) { return Json::object({{"type", type}, {"name", name}}); }

// Counts housing space, not heads: two troops of 5 make 10.
int takenSpace(const TileMapSprite* camp) { return camp->getSpriteModel()->getPropertyForInt("armynum"); }

}  // namespace

// Looks for a free square near the middle of the screen. The starting corner is limited so that
// the whole square fits: with a side of 3 it is at most kLastBuildable - 2, which puts the far
// tile on kLastBuildable. If no free corner is found, the screen centre itself is returned.
Vec2 TileMapLayer::getBuildPoint(int side) const {
    const auto within = [&](int coordinate) {
        return std::min(std::max(coordinate, tiles::kFirstBuildable), tiles::kLastBuildable + 1 - side);
    };
    const Vec2 centre = getScreenCenterXY();
    const Tile start = tiles::at(centre);
    const std::optional<Tile> corner = findFreeCornerAround({within(start.m), within(start.n)}, side);
    return corner ? tiles::pointOf(*corner) : centre;
}

void TileMapLayer::onMsgReceive_Build(Object* payload) {
    const Json& kind = static_cast<MSGObject*>(payload)->getJSONNode();
    if (hub().getIstutoral()) {
        const Vec2 tile = tutorial().buildpoint;
        return offerBuilding(kind, tiles::pointOf({static_cast<int>(tile.x), static_cast<int>(tile.y)}));
    }
    // The shop may have been opened over another object's action menu.
    hub().sendMsgPopBuilderMenu(nullptr);
    const int side = hub().getSpritePropertyInt(kind["type"].asString(), kind["name"].asString(), "space");
    offerBuilding(kind, getBuildPoint(side));
}

void TileMapLayer::Build_Wall(Vec2 point) { offerBuilding(kindOf("wall", "wall"), point); }

// Shows a building that is still to be confirmed. It is in the hub's lists already, but unlike
// loadMapObject this makes no addMapData call.
void TileMapLayer::offerBuilding(const Json& kind, Vec2 point) {
    moveCamra(kPanSeconds, point);
    TileMapSprite* building =
        createMapObject(TileMapSprite::kBuildingClips, SpriteModel::createWithBuilderMsg(kind, point));
    // Added directly and not through addSpriteNode, which has no way to pass the lifted z-order.
    groundNode_->addChild(building, kLiftedZ);
    addSpriteToVector(building);
    building->readyBuilderBuild();
    addPlate(building);
    showWhetherItFits(building);
}

// The worker is a child of its building, so its point is relative to the building. It does not go
// through addSpriteToVector and is therefore not counted among the troops.
TileMapSprite* TileMapLayer::createWorker(TileMapSprite* building) {
    const Vec2 topCorner = -building->getSpriteModel()->builder_clacAnchorOffset();
    SpriteModel* model = SpriteModel::createWithArmyBarracks(kindOf("soldiers", "worker"), topCorner);
    TileMapSprite* worker = building->addChild(createMapObject(TileMapSprite::kArmyClips, model));
    SpriteAI::shareAI()->addSpriteWithCommand(worker, SpriteAiCommand::createWorker(building));
    return worker;
}

void TileMapLayer::onMsgReceive_Army(Object* payload) { createArmy(static_cast<MSGObject*>(payload)->getJSONNode()); }

// Puts the troop in the first camp with enough room. For a troop of 5, a camp holding 18 of 20 is
// passed over, as 23 exceeds 20, though a smaller troop may fill it later.
void TileMapLayer::createArmy(const Json& kind) {
    const SpriteList& camps = hub().campVector;
    const int space = hub().getSpritePropertyInt("soldiers", kind["name"].asString(), "housing_space");
    const auto found = std::ranges::find_if(
        camps, [&](const TileMapSprite* camp) { return takenSpace(camp) + space <= camp->getCampMaxArmyLimit(); });
    // Runs before the early return, so the camps are updated even when none has room.
    for (TileMapSprite* camp : camps) camp->updateWorkState(false);
    if (found == camps.end()) return;

    TileMapSprite* camp = *found;
    // The space is booked at once, because readHomeData calls this many times in a row and the
    // next search must see it.
    camp->getSpriteModel()->setProperty("armynum", takenSpace(camp) + space);
    SpriteModel* model = SpriteModel::createWithArmyBarracks(kind, camp->getSpriteModel()->randomPointInside());
    TileMapSprite* troop = camp->addChild(createMapObject(TileMapSprite::kArmyClips, model));
    addSpriteToVector(troop);
    SpriteAI::shareAI()->addSpriteWithCommand(troop, SpriteAiCommand::createFreeInCamp(camp));
}
