/*
 * Opens and settles attacks on campaign levels. openMission puts what is left to win into
 * player.attack and builds the scene for it; closeMission ends that attack and credits loot within
 * those amounts, so a level must be opened before it can be settled. player.missions holds one
 * record for each unlocked level, and its length decides which levels may be opened.
 */
#include "play/Campaign.h"

#include <nlohmann/json.hpp>

#include "common/Refusal.h"
#include "play/Battle.h"
#include "play/Town.h"
#include "play/TownGenerator.h"
#include "play/TownPlans.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr int kFirstSeed = 7000, kLevelsPerTheme = 9, kLevelsPerBook = 10;

Player garrisonOf(const Context& context, const Json& mission, int index) {
    Player garrison{.theme = 1 + index / kLevelsPerTheme};
    // A level without a town of its own is generated from its own seed, 7000 plus the index, so
    // each attempt asks for the same town.
    garrison.town = mission.contains("town") ? readTown(context.config, mission["town"], context.now)
                                             : generateTown(context.config, {mission.at("base"), mission.at("strength"),
                                                                             mission.at("walls"), kFirstSeed + index});
    // All the loot lies in the stores.
    for (Building& object : garrison.town) object.gainTime = context.now;
    return garrison;
}

}  // namespace

Json openMission(Context& context, Player& player, int index) {
    require(index >= 0 && index < std::ssize(player.missions), "这一关还没有解锁");
    const Json& mission = context.config.table("missions").at(index);
    const MissionRecord& record = player.missions[index];
    const int loot = mission.at("loot");
    // With a loot of 500 and 200 oil taken before, 300 oil are left. Books grow by tens of levels:
    // index 9 gives 1, index 10 gives 2, and a level that already has three stars gives none.
    player.attack = {.mission = index,
                     .stored = {std::max(0, loot - record.taken.oil), std::max(0, loot - record.taken.iron)},
                     .skillBooks = record.stars == 3 ? 0 : 1 + index / kLevelsPerBook,
                     .clanTroops = player.clanTroops};

    Json scene = battleScene(context, player, garrisonOf(context, mission, index));
    scene["user_data"].update({{"nickname", mission.at("name")},
                               {"level", std::max(index, 1)},
                               {"oil", player.attack->stored.oil},
                               {"iron", player.attack->stored.iron},
                               {"skill_points", player.attack->skillBooks}});
    return scene;
}

void closeMission(const Config& config, Player& player, const BattleReport& report) {
    const OpenAttack attack = endAttack(config, player, report).attack;
    const Loot loot{std::min(report.loot.oil, attack.stored.oil), std::min(report.loot.iron, attack.stored.iron)};
    credit(config, player, "oil", loot.oil);
    credit(config, player, "iron", loot.iron);
    if (report.stars == 3) credit(config, player, "skill_points", attack.skillBooks);

    MissionRecord& record = player.missions.at(*attack.mission);
    record = {std::max(record.stars, report.stars), {record.taken.oil + loot.oil, record.taken.iron + loot.iron}};
    // Only the newest record unlocks a level, so winning an earlier one again adds nothing. The
    // comparison comes before emplace_back, which can move the records and leave `record`
    // dangling.
    const bool isFrontier = &record == &player.missions.back();
    if (isFrontier && report.stars > 0 && player.missions.size() < config.table("missions").size()) {
        player.missions.emplace_back();
    }
}

}  // namespace server
