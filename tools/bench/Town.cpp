#include <algorithm>
#include <chrono>
#include <cmath>

#include "Benchmarks.h"
#include "FrameMeter.h"
#include "data/DataManager.h"
#include "headless/Sandbox.h"
#include "map/TileMapLayer.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr int kFrames = 1200, kLoads = 5;

/// The map reply with only the first `walls` of its walls.
Json withWalls(Json reply, int walls) {
    Json map = Json::object();
    for (const Json& row : reply["data"]["map"]) {
        for (const Json& record : row)
            if (record["name"].asString() != "wall" || walls-- > 0) map.edit(row.name()).add(record);
    }
    reply.edit("data").set("map", map);
    return reply;
}

/// The median time from the reply to the finished map layer, in milliseconds.
double loadMs(HeadlessGame& game, const Json& reply) {
    hub().setUserMapDataCache(reply);
    std::vector<double> times;
    for (int i = 0; i < kLoads; ++i) {
        Director::showScene(make<Scene>());
        game.frame();
        const auto start = std::chrono::steady_clock::now();
        Director::runningScene()->addChild(TileMapLayer::create());
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return std::round(times[kLoads / 2] * 100) / 100;
}

}  // namespace

Json benchmarkTown(Sandbox& sandbox) {
    sandbox.logIn("maxed");
    // Further out than a player can pinch, since a pinch never gets the top and the bottom into one view.
    Node* view = hub().getMap_layer()->getMapNode();
    view->setScale(windowSize().height / view->height());

    FrameMeter meter(sandbox.game());
    meter.playFrames(kFrames);
    const int walls = hub().wallVector.size();
    Json figures = meter.results();
    figures.set("walls", walls)
        .set("buildings", hub().buildingVector.size())
        .set("troops", hub().armySpriteVector.size());

    const Json reply = hub().getUserMapDataCache();
    figures.set("load_ms", loadMs(sandbox.game(), reply));
    figures.set("load_ms_half_walls", loadMs(sandbox.game(), withWalls(reply, walls / 2)));
    figures.set("load_ms_no_walls", loadMs(sandbox.game(), withWalls(reply, 0)));
    return figures;
}
