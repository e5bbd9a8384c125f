/*
 * Gathers the outcome of a battle from the game state into one JSON document and posts it.
 * sendBattleReport() puts the document together from small builders, each of which only reads the
 * state and returns its own section. Missions and attacks differ in the sections they carry and in
 * the request that takes them.
 */
#include "protocol/BattleReport.h"

#include "core/Text.h"
#include "data/DataManager.h"
#include "protocol/HttpProtocolTool.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// In place of a battle-log index: the opponent was found by a search.
constexpr int kNotARevenge = -1;

// A kind without drops gives an empty array, so its key still appears in the report.
Json dropsOf(const DataManager::DeployMap& drops, const std::string& kind) {
    Json numbers = Json::array();
    if (const auto entry = drops.find(kind); entry != drops.end()) {
        for (int number : entry->second) numbers.add(number);
    }
    return numbers;
}

Json armyData(const DataManager& state) {
    // The list of used troops decides which kinds are reported, and the map only supplies their
    // drops; a kind found in the map alone is left out.
    const auto deployed = [&](const char* category, const DataManager::DeployMap& drops) {
        Json kinds = Json::object();
        for (const struct_TrainingSomeType& used : state.usedArmyVector) {
            if (used.category == category) kinds.set(used.name, dropsOf(drops, used.name));
        }
        return kinds;
    };
    // "self" is an object if the clan's troops were deployed and the plain number 0 if not, while
    // "other" is just a count.
    const Json ownClan =
        state.clanDeployMap.contains("clan") ? Json::object().set("", dropsOf(state.clanDeployMap, "clan")) : Json(0);
    return Json::object({{"hero", deployed("hero", state.heroDeployMap)},
                         {"soldiers", deployed("soldiers", state.armyDeployMap)},
                         {"spells", deployed("special", state.magicDeployMap)},
                         {"clan", Json::object({{"self", ownClan}, {"other", state.defenceClanArmyVector.size()}})},
                         {"end", state.getbattleRate()}});
}

// Damage is keyed by tile, first m, then n, both as text. A building on (12, 7) with 80 hitpoints
// left becomes {"12": {"7": {"hp": 80}}}, and others with m = 12 join the same row.
Json mapData(const SpriteList& damaged) {
    Json rows = Json::object();
    for (const TileMapSprite* sprite : damaged) {
        const SpriteModel* model = sprite->getSpriteModel();
        Json damage = Json::object({{"hp", model->getPropertyForInt("hitpoints")}});
        if (sprite->isProducer()) {
            // Reports what is gone, not what is left: 350 of 500 gives 150.
            damage.set("resources", model->getPropertyForInt("resources_max") - model->getPropertyForInt("resources"));
        }
        const auto [m, n] = model->builder_clacMN();
        rows.edit(std::to_string(m)).set(std::to_string(n), damage);
    }
    return rows;
}

Json tombData(const std::vector<Vec2>& tombs) {
    Json list = Json::array();
    for (const Vec2 tomb : tombs) list.add(Json::array({tomb.x, tomb.y}));
    return list;
}

Json userData(const DataManager& state) {
    return Json::object({{"oil", state.getRobOil()},
                         {"iron", state.getRobIron()},
                         {"per", state.getRobPer()},
                         {"cup", state.getBattleWinCup()},
                         {"stars", state.getBattleStar()},
                         {"skill_points", state.getReceiveSkillBooks()}});
}

}  // namespace

void sendBattleReport(const DataManager& state) {
    const bool isMission = state.getGamePlace() == GamePlace::Mission;
    const SpriteModel* base = state.getSpriteModel_base();
    // A state without a base building counts as a base that still stands.
    const bool baseHasFallen = base && base->getPropertyForInt("hitpoints") < 1;

    Json report = Json::object({{"base_data", baseHasFallen ? 1 : 0}, {"army_data", armyData(state)}});
    if (!isMission)
        report.set("map_data", mapData(state.attackedSpriteVector)).set("tomb_data", tombData(state.tombVector));
    report.set("user_data", userData(state));

    if (isMission) {
        // The mission index travels as text but the log index below as a number; the request tool
        // checks these kinds against its table at compile time. The empty first argument means
        // that no handler waits for the reply.
        HttpProtocolTool::receiveDataWithRealPost<HTTP_SEND_SAVE_MISSION_AFTER_RESULT>(
            {}, std::to_string(state.getMissionIndex()), report.write());
    } else {
        const int index = state.getGamePlace() == GamePlace::Revenge ? toInt(state.getRevengeIndex()) : kNotARevenge;
        HttpProtocolTool::receiveDataWithRealPost<HTTP_SEND_SAVE_ATTACK_AFTER_RESULT>({}, state.getEnemy_uid(), index,
                                                                                      report.write());
    }
}
