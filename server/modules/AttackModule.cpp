// Attacks on other players: the search, revenge, results, the battle log and its replays.
#include "play/Battle.h"
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Town.h"
#include "play/Views.h"
#include "play/Wallet.h"

namespace server {
namespace {

/// One of the choice, each as likely; null if there is none. A player in a battle is not among them (see WorldIndex).
const Player* pickOpen(Request& request, const WorldIndex::Choice& choice) {
    const std::size_t count = request.world.countOpen(choice, request.now);
    return count == 0 ? nullptr : &request.world.nthOpen(choice, request.now, request.chance.indexBelow(count));
}

/// Real players come first, but nobody twice running; then the residents nearest to the wanted base level.
const Player& findOpponent(Request& request) {
    const Player& attacker = request.player;
    const int ownLevel = baseLevel(attacker.town);
    const int wantedLevel = ownLevel + request.chance.pick(std::array{-1, 0, 0, 0, 1});
    std::vector<std::string> passedOver{attacker.id};
    if (attacker.attack) passedOver.push_back(attacker.attack->defenderId);

    const WorldIndex::Choice people{.baseLevels = {ownLevel - 1, ownLevel, ownLevel + 1}, .passedOver = passedOver};
    if (const Player* found = pickOpen(request, people)) return *found;

    const int farthest = std::max(wantedLevel, request.config.kind("base").maxLevel);
    for (int distance = 0; distance <= farthest; ++distance) {
        WorldIndex::Choice residents{
            .residents = true, .baseLevels = {wantedLevel - distance}, .passedOver = passedOver};
        if (distance > 0) residents.baseLevels.push_back(wantedLevel + distance);
        if (const Player* found = pickOpen(request, residents)) return *found;
    }
    throw Refusal("没有找到对手");
}

Json search(Request& request) {
    Player& player = request.player;
    const int price = request.config.forGame()["attack"]["use_iron_find"].at(baseLevel(player.town) - 1);
    // The game cannot take a refusal here, so whoever is short pays what there is. The game takes the price as it adds
    // iron, so a store that holds more than its capacity keeps no more than the capacity.
    credit(request.config, player, "iron", -std::min(price, player.iron));
    recordDeed(player, Deed::Search);
    return openRaid(request, player, findOpponent(request), false);
}

auto unavenged(const std::string& attackerId) {
    return [&attackerId](const Raid& raid) { return raid.canAvenge && raid.attackerId == attackerId; };
}

const Player& revengeTarget(const Request& request, const std::string& id) {
    require(std::ranges::any_of(request.player.raids, unavenged(id)), "不能向这名玩家复仇");
    const Player& target = request.findPlayer(id);
    require(!target.isOnline(request.now), "对方正在线上，不能攻击");
    require(!target.isShielded(request.now), "对方有保护盾，不能攻击");
    require(!request.world.isUnderAttack(target, request.now, request.player.id), "对方正在被攻击，请稍后再试");
    return target;
}

Json open(Request& request) {
    const std::string& id = request.parameters.text("oid");
    request.player.shieldEnd = 0;
    request.player.lastSeen = request.now;
    Json scene = id.empty() ? search(request) : openRaid(request, request.player, revengeTarget(request, id), true);
    request.showAttackToSender();
    return scene;
}

Json mayAvenge(Request& request) {
    revengeTarget(request, request.parameters.text("avenger_id"));
    return {};
}

Json requireOpenAttack(Request& request) {
    const OpenAttack& attack = request.attackShownToSender();
    require(!attack.mission && attack.defenderId == request.parameters.text("oid"), "没有正在进行的战斗");
    return {};
}

void useUpRevenge(std::vector<Raid>& log, const std::string& attackerId, int index) {
    // Entries only ever move towards the end of the log.
    const auto named = log.begin() + std::clamp<int>(index, 0, log.size());
    auto raid = std::find_if(named, log.end(), unavenged(attackerId));
    if (raid == log.end()) raid = std::ranges::find_if(log, unavenged(attackerId));
    if (raid != log.end()) raid->canAvenge = false;
}

Json takeResult(Request& request) {
    Player& player = request.player;
    requireOpenAttack(request);
    if (player.attack->isRevenge)
        useUpRevenge(player.raids, player.attack->defenderId, request.parameters.number("index"));
    closeRaid(request, player, BattleReport(request.config, request.parameters.raw("result")));
    return {};
}

Json logEntry(const Request& request, const Raid& raid) {
    // An attacker whose record is damaged and set aside keeps the entry nameless: replays and revenge count entries.
    const Player* found = request.world.players.find(raid.attackerId);
    const Player nameless{.id = raid.attackerId};
    const Player& attacker = found ? *found : nameless;
    Json entry = playerRow(request.world, attacker);
    entry.update({{"attacker_id", attacker.id},
                  {"attacker_nick_name", attacker.nickname},
                  {"attacker_level", attacker.level},
                  {"attack_time", raid.time},
                  {"oil", raid.loot.oil},
                  {"iron", raid.loot.iron},
                  {"stars", raid.stars},
                  {"cup", raid.cups},
                  {"clan_soldier", raid.withClanTroops},
                  {"revenge", raid.canAvenge},
                  {"soldiers", Json::object()},
                  {"spells", Json::object()}});
    for (const auto& [name, count] : raid.used) {
        const char* group = request.config.kind(name).isSpell() ? "spells" : "soldiers";
        entry[group][name][std::to_string(count)] = raid.levels.at(name);
    }
    return entry;
}

Json battleLog(Request& request) {
    Json entries = Json::array();
    for (const Raid& raid : request.player.raids) entries.push_back(logEntry(request, raid));
    return {{"record", entries}, {"last_record_num", std::exchange(request.player.unseenRaids, 0)}};
}

Json replay(Request& request) {
    const auto& log = request.player.raids;
    const Raid& raid = log[request.parameters.number("index", 0, static_cast<int>(log.size()) - 1)];
    // Missing if its record is damaged and set aside.
    const std::optional<Replay> saved = request.world.replays.find(raid.replayId);
    require(saved.has_value(), "没有找到这名玩家");
    return Json::parse(saved->scene);
}

}  // namespace

Methods attackMethods() {
    return {
        {"attack.get_attack_before_info", {open}},
        {"attack.revenge", {mayAvenge}},
        {"attack.start_attack", {requireOpenAttack}},
        {"attack.attack_after_result", {takeResult, kComesWithoutPassword, {"result", BattleReport::raidBound}}},
        {"attack.record", {battleLog}},
        {"attack.view_video", {replay}},
    };
}

}  // namespace server
