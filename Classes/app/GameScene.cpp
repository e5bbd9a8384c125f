/*
 * Builds the play scene in a fixed order: the map, the selection listener if the place is a town,
 * the panel host, and last the map's touches and the tutorial. A numbered line in the debug log
 * marks each stage, which shows how far a failed start came.
 */
#include "app/GameScene.h"

#include "core/Log.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "map/TileMapLayer.h"
#include "map/UiListenLayer.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kSelectionListenerZ = 888, kTownPanelHostZ = 999;

void logStage(int stage) { logDebug("init data {},", stage); }

}  // namespace

Scene* GameScene::scene() {
    auto* scene = make<Scene>();
    hub().setScene(scene);
    scene->addChild(create<GameScene>());
    return scene;
}

bool GameScene::init() {
    logStage(0);
    addChild(create<TileMapLayer>(), 0, kMapTag);
    logStage(1);

    const bool inTown = hub().getGamePlace() == GamePlace::Home || hub().getGamePlace() == GamePlace::Friend;
    if (inTown) addChild(create<UiListenLayer>(), kSelectionListenerZ, kSelectionListenerTag);

    // After the map, whose loading empties the registry in which the HUD leaves its callbacks.
    LumoBuildLayer::setshareLumoBuildNull();
    LumoBuildLayer* host = LumoBuildLayer::shareLumoBuild();
    host->initLumoBuild();
    // In a town the host needs 999 to lie above the listener at 888. Elsewhere there is no
    // listener, and it shares level 0 with the map added before it.
    addChild(host, inTown ? kTownPanelHostZ : 0, kPanelHostTag);
    logStage(2);

    if (TileMapLayer* map = hub().getMap_layer()) map->setTouchEnabled(true);
    if (hub().getIstutoral()) tutorial().enterScript();
    logStage(3);
    return true;
}
