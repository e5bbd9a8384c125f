/*
 * Builds a battle as JSON and puts the game into it. The building methods write into data_ and
 * return the object, so that calls chain; nothing reaches the game before enter, which hands the
 * data to the hub and changes the scene. drop then acts on the hub's current map, so it needs a
 * battle that has been entered.
 */
#include "headless/Battlefield.h"

#include "app/GameScene.h"
#include "data/DataManager.h"
#include "headless/Failure.h"
#include "headless/HeadlessGame.h"
#include "map/TileMapLayer.h"

using namespace engine;

namespace {

// The first type whose table has the name wins.
std::string typeOf(const std::string& name) {
    for (const char* type : {"base", "worker", "resources", "military", "defense", "wall", "block", "decor", "item"})
        if (hub().getDataFromUserData(type).has(name)) return type;
    fail("there is no map object {}", name);
}

// Looking is selecting: each turn makes one card current and a null card ends the row, so on
// return the card found is the selected one. Heroes are searched last.
void selectCard(const std::string& name) {
    for (const bool isHero : {false, true}) {
        for (int index = 0; hub().setbattleArm(index, isHero), hub().getbattleArm(); ++index)
            if (hub().getbattleArm()->name == name) return;
    }
    fail("the attacker has no {}", name);
}

}  // namespace

Battlefield::Battlefield()
    : data_(*Json::parse(R"({"user_data": {
    "other_uid": "10001", "other_nickname": "靶场", "other_level": 9, "other_oil": 3000, "other_iron": 2000,
    "self_cup": 30, "other_cup": -20, "self_oil": 500, "self_iron": 500, "self_max_oil": 9000, "self_max_iron": 9000}})")) {
}

Battlefield& Battlefield::add(const std::string& name, Tile corner, int level, const Json& extras) {
    Json record = Json::object({{"name", name}, {"type", typeOf(name)}, {"lv", level}, {"state", "normal"}});
    // Set last, so that `extras` can replace the members above, such as "state".
    for (const Json& extra : extras) record.set(extra.name(), extra);
    // Filed by m, then n: a second object on the same corner takes the first one's place.
    data_.edit("map").edit(std::to_string(corner.m)).set(std::to_string(corner.n), record);
    return *this;
}

Battlefield& Battlefield::enclose(Tile first, Tile last, int level) {
    // Corners {5, 5} and {8, 7} give ten walls around two free tiles. `first` must not exceed
    // `last` in either direction, or tiles are missing.
    for (int m = first.m; m <= last.m; ++m)
        for (int n = first.n; n <= last.n; ++n)
            if (m == first.m || m == last.m || n == first.n || n == last.n) add("wall", {m, n}, level);
    return *this;
}

Battlefield& Battlefield::supply(const std::string& name, int count) {
    data_.edit("self_storage").edit(name.starts_with("skill_") ? "spells" : "soldiers").set(name, count);
    return *this;
}

Battlefield& Battlefield::with(std::string_view key, Json value) {
    data_.set(key, std::move(value));
    return *this;
}

void Battlefield::enter(HeadlessGame& game, GamePlace place) const {
    // An empty scene stands in for the loading screen, behind which the old map goes.
    hub().setIsFighting(false);
    hub().removeAllNotification();
    hub().changeScene(make<Scene>());
    // The frame lets the change to the empty scene happen before the battle's data goes in.
    game.frame();

    hub().setGamePlace(place);
    hub().setUserMapDataCache(Json::object({{"data", data_}}));
    hub().dumpEnemyBasicInfo(data_["user_data"]);
    hub().changeScene(GameScene::scene());
    game.frame();
}

void Battlefield::drop(const std::string& name, Tile tile) {
    selectCard(name);
    hub().getMap_layer()->MakeArmyFromTouchPoint(tiles::pointOf(tile) - Vec2{0, tiles::kHalfHeight});
}
