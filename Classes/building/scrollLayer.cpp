/*
 * Fills a horizontal strip of cells with pictures of what a building holds or, for the main base,
 * of what its next level adds. The table asks cellCount() and cellAt(), which both branch on
 * isBase(), so that count and content follow the same source. Nothing is cached here: a cell reads
 * the hub's lists or the building's data when it is made.
 */
#include "building/scrollLayer.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"

using namespace engine;
using namespace GameConstants;

namespace {

constexpr Size kCellSize(103, 130);
constexpr int kUnitCells = 10;

Sprite* addFromCorner(Node* cell, const std::string& picture) {
    Sprite* sprite = cell->addChild(Sprite::create(picture));
    sprite->setAnchor({0, 0});
    return sprite;
}

Label* countLabel(int count) { return getPandelLable(fmt::format("x{}", count)); }

void showUnits(Node* cell, const char* picture, int count, int level) {
    // A null picture leaves the cell with its background alone.
    if (!picture) return;

    Sprite* portrait = addFromCorner(cell, picture);
    place(portrait, countLabel(count), 0.1f, 0.1f)->setAnchor({0, 0});
    // A level outside the badge list, negative ones included, gets no badge.
    if (level >= 0 && level < std::ssize(LevelBadgePictures)) {
        addPicture(portrait, LevelBadgePictures[level], 0.95f, 0.05f)->setAnchor({1, 0});
    }
}

void showHeldUnits(Node* cell, const TileMapSprite& building, int index) {
    addFromCorner(cell, CtPicture);

    const std::string& name = building.getSpriteModelName();
    // The building's model name chooses the list. Cells past its end, say index 3 with three kinds
    // of troops, keep just the background.
    if (name == "camp" && index < std::ssize(hub().armyVector)) {
        const auto& troops = hub().armyVector[index];
        showUnits(cell, pictureFor(troops.name, TroopCodes, CcPictures), troops.count, hub().getArmyLv(troops.name));
    } else if (name == "ally_fort" && index < std::ssize(hub().attackClanArmyWaitVector)) {
        const auto& troops = hub().attackClanArmyWaitVector[index];
        showUnits(cell, pictureFor(troops.name, TroopCodes, CcPictures), troops.count, troops.level);
    } else if (name == "special_house" && index < std::ssize(hub().magicVector)) {
        const auto& spells = hub().magicVector[index];
        const size_t known = building.getSpriteLvDataFromUserData("can_produce").size();
        // Only as many codes as can_produce has entries are searched, so three entries mean the
        // first three codes. The min keeps first() from reaching past the array.
        const auto kinds = std::span(SpellCodes).first(std::min(known, SpellCodes.size()));
        showUnits(cell, pictureFor(spells.name, kinds, MmPictures), spells.count, hub().getArmyLv(spells.name));
    }
}

void showAddedBuilding(Node* cell, const Json& added) {
    const auto kind = std::ranges::find(BuildingCodes, added.name());
    if (kind == BuildingCodes.end()) return;

    // The files count from 1, so the code at index 3 gives b_4.png.
    Sprite* portrait = addFromCorner(cell, fmt::format("b_{}.png", kind - BuildingCodes.begin() + 1));
    place(portrait, countLabel(added.asInt()), 0.9f, 0.05f)->setAnchor({1, 0});
}

bool isBase(const TileMapSprite& building) { return building.getSpriteModelName() == "base"; }

const Json& addedBuildings(const TileMapSprite& base) { return base.getSpriteNextLvDataFromUserData("add_building"); }

}  // namespace

scrollLayer::scrollLayer(const TileMapSprite& building, Size panelSize) : building_(building) {
    const Size view(0.835f * panelSize.width, 0.21f * panelSize.height);
    addChild(TableView::create(*this, view, kCellSize, Direction::Horizontal));
}

int scrollLayer::cellCount(TableView&) { return isBase(building_) ? addedBuildings(building_).size() : kUnitCells; }

TableCell* scrollLayer::cellAt(TableView&, int index) {
    auto* cell = make<TableCell>();
    isBase(building_) ? showAddedBuilding(cell, addedBuildings(building_)[index])
                      : showHeldUnits(cell, building_, index);
    return cell;
}
