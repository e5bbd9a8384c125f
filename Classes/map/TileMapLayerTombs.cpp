/*
 * Keeps every tomb in three places: the hub's tombVector, the grid, where it counts as scenery,
 * and a sprite in tombNode_. addTomb fills all three; touching any one tomb makes checkTomb clear
 * them all, pay the oil and tell the server.
 */
#include <algorithm>

#include "Economy.h"
#include "actions/Actions.h"
#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kVanishSeconds = 1, kNumberDelay = 0.5f;

bool hasTomb(Tile tile) { return std::ranges::count(hub().tombVector, Vec2{tile.m, tile.n}) > 0; }

}  // namespace

void TileMapLayer::addTomb(Tile tile) {
    // Tiles off the map, occupied cells and repeated tombs are silently passed over.
    if (!tiles::isOnMap(tile) || hub().cellAt(tile) != kCellFree || hasTomb(tile)) return;
    hub().tombVector.emplace_back(tile.m, tile.n);
    hub().updateMapData({}, {tile}, kCellScenery);
    tombNode_->addAt(Sprite::create("Animation/effect/grave.png"), tiles::pointOf(tile) - Vec2{0, tiles::kHeight / 4});
}

void TileMapLayer::checkTomb(Vec2 point) {
    if (!hasTomb(tiles::at(point))) return;
    cleanTomb();
    std::vector<Tile> freed;
    // Empties the hub's list while reading it, so a second touch finds no tomb and pays nothing.
    for (const Vec2 tomb : std::exchange(hub().tombVector, {}))
        freed.push_back({static_cast<int>(tomb.x), static_cast<int>(tomb.y)});
    hub().AddOil(rules::kOilPerTomb * static_cast<int>(freed.size()));
    hub().updateMapData(freed, {}, kCellFree);
    hasTombs_ = false;
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLEAR_TOMB>({});
}

// Only starts the animation; each sprite removes itself once kVanishSeconds have passed.
void TileMapLayer::cleanTomb() {
    for (Node* tomb : tombNode_->children()) {
        Action* rise = act::together({act::moveBy(kVanishSeconds, {0, 80}), act::scaleTo(kVanishSeconds, 0.5f, 1),
                                      act::fadeOut(kVanishSeconds)});
        tomb->runAction(act::sequence({rise, act::removeSelf()}));
        addNumEffect(rules::kOilPerTomb, "z3", tomb->position(), kNumberDelay);
    }
}
