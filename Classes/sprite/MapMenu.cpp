#include "sprite/MapMenu.h"

#include "data/DataManager.h"
#include "map/TileMapLayer.h"

using namespace engine;

MapMenu::MapMenu(const std::vector<MenuItem*>& items) {
    setPosition({});
    for (MenuItem* item : items) addChild(item);
}

bool MapMenu::touchBegan(const Touch& touch) {
    // The tutorial pauses the map and still points at these buttons.
    const TileMapLayer* map = hub().getMap_layer();
    const bool isCovered = map && !map->isTouchEnabled() && !hub().getIstutoral();
    return !isCovered && Menu::touchBegan(touch);
}
