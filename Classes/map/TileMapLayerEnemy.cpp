// Loads the base that is attacked, and the drops of a recorded battle.
#include "ZornClipAnimateCache.h"
#include "ai/AIManager.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// Seconds until the battle starts by itself, unless a drop starts it sooner.
constexpr float kPreparationSeconds = 30;
constexpr int kTutorialSwordmen = 20;
// One second at ten ticks a second, so a recording that ends at tick 600 plays until 610.
constexpr int kTicksAfterReplay = 10;

/// Without the records that would reach beyond the grids.
Json objectsOnTheMap(const Json& map) {
    // The outer key is m and the inner one n. As footprints are square, checking two opposite
    // corners is enough: an object of side 3 at m 10 reaches m 12.
    Json rows = Json::object();
    for (const Json& row : map) {
        for (const Json& record : row) {
            const Tile corner{toInt(row.name()), toInt(record.name())};
            const int side = hub().getSpritePropertyInt(record["type"].asString(), record["name"].asString(), "space");
            if (tiles::isOnMap(corner) && tiles::isOnMap({corner.m + side - 1, corner.n + side - 1}))
                rows.edit(row.name()).add(record);
        }
    }
    return rows;
}

// Reads the hub's list, so the objects must be loaded first. Every object reports to the AI, but
// only defenses that are not under construction join it as fighters.
void manTheBase() {
    AIManager* ai = AIManager::getInstance();
    for (TileMapSprite* object : hub().allSpriteVector) {
        object->updateState();
        ai->registListenler(object);
        if (object->getSpriteModelType() == "defense" && object->getSpriteModel()->state() != "building")
            ai->addSprite(object, AITYPE::Defence);
    }
}

void preloadClips() {
    // The tutorial uses these two figures; otherwise the player's own heroes take their place.
    std::vector<std::string> figures{"rifleman", "airplane"};
    if (!hub().getIstutoral()) {
        figures.clear();
        for (const Json& hero : hub().getDataFromUserData("hero")) figures.push_back(hero["resource"].asString());
    }
    for (const std::string& figure : figures)
        zorn::ZornClipAnimateCache::sharedClipAnimateCache()->addClipAnimate(TileMapSprite::kArmyClips + figure +
                                                                             ".xml");
}

/// Each list holds a tick, n and m for every drop; numbers that are left over are ignored.
void readDrops(const Json& lists, const char* kind) {
    for (const Json& drops : lists) {
        for (int i = 0; i + 2 < drops.size(); i += 3) {
            // The map is keyed by tick: 35, 12, 10 becomes the drop of tick 35 on n 12, m 10.
            hub().battleRecordArmyMap[drops[i].asInt()] = {
                .m = drops[i + 2].asInt(), .n = drops[i + 1].asInt(), .kind = kind, .name = drops.name()};
        }
    }
}

}  // namespace

void TileMapLayer::readEnemyData() {
    const Json data = hub().getUserMapDataCache()["data"];
    const GamePlace place = hub().getGamePlace();
    hub().InitAttackHeroDate();
    // Must come before loading, which fills these lists anew.
    hub().cleanVector();
    loadMapObjects(objectsOnTheMap(data["map"]));
    manTheBase();

    loadStocks(data["self_storage"]);
    if (hub().getIstutoral() && data["self_storage"].has("soldiers")) hub().setArmCount("swordman", kTutorialSwordmen);
    if (place != GamePlace::Mission) loadTombs(data["tomb"]);
    hub().defenceClanArmyWaitVector = readClanTroops(data["other_clan_soldiers"]);
    hub().defenceHeroWaitVector.clear();
    for (const Json& hero : data["other_heros"])
        hub().defenceHeroWaitVector.push_back({.name = hero["id"].asString(), .level = hero["level"].asInt()});
    updateItemEffect();

    startCountdown(kPreparationSeconds, &TileMapLayer::callback_ReadybattleCountdown);
    // Flags left set by an earlier battle would keep callback_ReadybattleCountdown from starting
    // this one and reportFirstDrop from reporting it.
    hub().setIsFighting(false);
    hub().setisSendArmy(false);
    preloadClips();
    if (hub().getDevice_platform() == kSmallScreenPlatform) {
        // The card strip shrinks with the small screen, from 22 to 162 down to 11 to 81.
        touchPointY1_ /= 2;
        touchPointY2_ /= 2;
    }
    AIManager::getInstance()->initMap();
}

void TileMapLayer::startCountdown(float seconds, void (TileMapLayer::*onDone)()) {
    // Here onDone is not called either, so the start and end of the battle must come from
    // elsewhere.
    if (hub().getGamePlace() == GamePlace::Mission || hub().getGamePlace() == GamePlace::Replay) return;
    // The layer owns the timer, which stays invisible; the hub's pointer to it is replaced when
    // the battle's countdown follows the preparation's.
    GameTimer* timer = addChild(GameTimer::create());
    timer->startwithFunc(seconds, {this, onDone});
    timer->setVisible(false);
    hub().setFigthTimer(timer);
}

void TileMapLayer::readBattleRecordData() {
    // Loads the base as for a real attack; what follows then puts the recording's values over it.
    readEnemyData();
    const Json video = hub().getUserMapDataCache()["data"]["video"];
    // Without recorded levels, those already in the hub stay in force.
    if (!video["level_info"].empty()) hub().armyLvMap.clear();
    for (const char* category : {"soldiers", "spells", "hero"})
        for (const Json& level : video["level_info"][category]) hub().setArmLv(level.name(), level.asInt());

    // The second argument is the kind by which BattleRecordSendArmy chooses, hence "special" for
    // the list named "spells".
    readDrops(video["soldiers"], "soldiers");
    readDrops(video["hero"], "hero");
    readDrops(video["spells"], "special");
    readDrops(video["clan"], "clan");
    if (video.has("other_storage")) loadOwnClanTroops(video["other_storage"]);
    if (video.has("end")) hub().setbattleEndRate(video["end"].asInt() + kTicksAfterReplay);
}
