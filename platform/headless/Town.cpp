/*
 * Brings the game to its town, works the map by touch and compares the town with the server's
 * record. The account and hints go into storage before the launch; after it, await() and
 * closeNotice() lead to an open map. Touch helpers turn a tile into a window point afresh each
 * time, because any drag of the map makes earlier points stale. For the comparison both sides are
 * put into the same flat list of named figures.
 */
#include "headless/Town.h"

#include <algorithm>
#include <filesystem>

#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "headless/Failure.h"
#include "headless/HeadlessGame.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"
#include "storage/Files.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace town {
namespace {

// In seconds of game time: the limit for the town to appear, and the pause once it has.
constexpr float kLongestLoad = 30, kSettling = 0.5f;

/// Somewhere to take hold of the map: not on a button, and not on the selected building, which would move instead.
Vec2 freeGrip() {
    const Screen screen;
    const TileMapSprite* selected = hub().getTouchSprite();
    // Tries three points at 60% of the height, the middle first: in a window 1200 wide, x is 600,
    // then 360, then 840.
    for (float across : {0.5f, 0.3f, 0.7f}) {
        const Vec2 point = windowSize().at(across, 0.6f);
        // The building is hit-tested in the map's own coordinates, the button in the window's.
        const Vec2 onGround = hub().getMap_layer()->getSpriteNode()->toNodeSpace(point);
        if (!screen.hasButtonAt(point) && !(selected && TileMapLayer::checkIsSelectSprite(selected, onGround)))
            return point;
    }
    fail("the map is covered and cannot be dragged");
}

}  // namespace

void rememberAccount(const server::Credentials& account) {
    KeyValueStore& store = KeyValueStore::shared();
    store.setString("userInfo.passport", account.passport);
    store.setString("userInfo.channel", account.channel);
    store.setString("userInfo.md5", account.md5);
    store.setBool("ischangeUser", false);
    // The password goes into the separate secrets store, unlike the rest of the account.
    KeyValueStore::secrets().setString("userInfo.password", account.password);
}

void rememberHints() {
    for (const std::string& script : Files::list("tutorial/")) {
        // The key is the script's name without folder or extension, so "tutorial/build.lua" sets
        // "build".
        KeyValueStore::shared().setBool(std::filesystem::path(script).stem().string(), true);
    }
}

bool isShown() {
    const TileMapLayer* map = hub().getMap_layer();
    // A map alone is not enough: it must be running, at home, and with loading over.
    return map && map->isRunning() && hub().getGamePlace() == GamePlace::Home &&
           !ShareClass::getInstance()->getisLoadgame();
}

bool await(HeadlessGame& game) {
    // A town that is already up returns at once, without the settling pause.
    if (isShown()) return true;
    if (!game.waitUntil(isShown, kLongestLoad)) return false;
    game.wait(kSettling);
    return true;
}

void closeNotice(HeadlessGame& game) {
    constexpr char kCloseButton[] = "button_exit_0.png";
    // Without this check, tapOn() would wait for a button that is not coming.
    if (!Screen().showsPicture(kCloseButton)) return;
    hub().setisLandedDailySign(false);
    game.tapOn(Screen::Kind::Picture, kCloseButton);
}

Vec2 windowPoint(Tile tile) {
    const TileMapLayer* map = hub().getMap_layer();
    if (!map || !map->isRunning()) fail("no map is on the screen");
    return map->getSpriteNode()->toWindowSpace(tiles::pointOf(tile) + tiles::offset(0.5f, 0.5f));
}

Vec2 reach(HeadlessGame& game, Tile tile) {
    constexpr float kDragSeconds = 0.3f;
    const Rect window({}, windowSize());
    // In a battle the troop cards take the bottom of the window.
    const Rect comfortable(windowSize().at(0.05f, hub().getGamePlace() == GamePlace::Home ? 0.05f : 0.36f),
                           {window.width * 0.9f, window.height});
    auto isWithin = [&](const Rect& area) {
        // Worked out on each call, since the drag below moves the tile.
        const Vec2 point = windowPoint(tile);
        return area.contains(point) && window.contains(point) && !Screen().hasButtonAt(point);
    };
    if (!isWithin(comfortable)) {
        const Vec2 grip = freeGrip();
        // Shifts the map by the way from the tile to the window's centre. With the centre at 600,
        // 360 and the tile at 1100, 100, the finger moves by -500, 260. It rests before lifting,
        // so that no fling carries the map on.
        game.drag(grip, grip + window.center() - windowPoint(tile), kDragSeconds, true);
    }
    // Looser than the first test: after the drag, anywhere in the window will do if no button is
    // there.
    if (!isWithin(window)) fail("the tile {} {} cannot be brought into view", tile.m, tile.n);
    return windowPoint(tile);
}

// Two points below the tile's window point, as y counts upwards.
Vec2 dropPoint(Tile tile) { return windowPoint(tile) - Vec2{0, 2}; }

void drag(HeadlessGame& game, Tile from, Tile to) {
    constexpr float kSeconds = 0.5f;
    // Comes first because it may scroll the map, and the drop point must be taken from where the
    // map then lies. Only the starting tile is brought into view.
    const Vec2 start = reach(game, from);
    game.drag(start, dropPoint(to), kSeconds, true);
}

Json gameFigures() {
    server::PlayerSummary player{.oil = hub().getOil(), .iron = hub().getIron(), .gems = hub().getGem()};
    for (const TileMapSprite* sprite : hub().allSpriteVector) {
        const SpriteModel& model = *sprite->getSpriteModel();
        const Tile corner = model.builder_clacMN();
        player.objects.push_back({corner.m, corner.n, model.name(), model.level()});
    }
    // Adds up, so several entries of one name become a single stock.
    for (const auto& troop : hub().armyVector) player.troops[troop.name] += troop.count;
    for (const auto& spell : hub().magicVector) player.spells[spell.name] += spell.count;
    // Passing through the same function as the server's summary gives both sides identical figure
    // names.
    return serverFigures(player);
}

Json serverFigures(const server::PlayerSummary& player) {
    Json figures = Json::object({{"oil", player.oil}, {"iron", player.iron}, {"gems", player.gems}});
    // The place is part of the name, so a building that stands elsewhere on the other side shows
    // up as two differences, one for each place.
    for (const auto& [m, n, name, level] : player.objects)
        figures.set(fmt::format("level of {} at {} {}", name, m, n), level);
    for (const auto* stock : {&player.troops, &player.spells}) {
        for (const auto& [name, count] : *stock) {
            // Zero stocks are left out, so a side that lists a troop with 0 agrees with one that
            // does not list it.
            if (count != 0) figures.set("stock of " + name, count);
        }
    }
    return figures;
}

// Gives one line for each figure that differs, and an empty string when none does. Oil of 100
// against 90 reads "oil: 100 in the game, 90 on the server"; a side without the figure reads
// "none".
std::string differences(const Json& inGame, const Json& onServer) {
    std::string lines;
    auto report = [&](const std::string& name) {
        auto shown = [&](const Json& side) { return side.has(name) ? side[name].asString() : "none"; };
        lines += fmt::format("\n  {}: {} in the game, {} on the server", name, shown(inGame), shown(onServer));
    };
    for (const Json& figure : inGame) {
        if (figure != onServer[figure.name()]) report(figure.name());
    }
    // Only figures the game lacks are left to report; those on both sides were compared above.
    for (const Json& figure : onServer) {
        if (!inGame.has(figure.name())) report(figure.name());
    }
    return lines;
}

}  // namespace town
