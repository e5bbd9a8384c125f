/*
 * Turns players, towns and clans into the JSON that replies carry, without changing any of them.
 * mapView() relies on recordOf() for each object and storageView() on inCardOrder(), while storage
 * limits and worker counts are worked out anew for each playerBlock(). A missing fact is shown in
 * one of two ways: its key is left out, or it carries an empty text or -1.
 */
#include "play/Views.h"

#include <nlohmann/json.hpp>

#include "play/Army.h"
#include "play/Town.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr int kThemes = 6;

Json recordOf(const Config& config, const Building& object, Seconds now) {
    const Kind& kind = config.kind(object.name);
    Json record = Json::object();
    record["name"] = object.name;
    record["type"] = kind.type;
    record["lv"] = object.level;
    // "building" covers upgrades and clearing as well, since finishTime is set for all three.
    record["state"] = object.finishTime ? "building" : "normal";
    if (object.finishTime) record["finish_time"] = *object.finishTime;
    if (object.hitPoints) record["hp"] = *object.hitPoints;
    if (kind.isObstacle()) record["gem"] = object.gems;
    if (kind.isProducer()) record["gain_time"] = object.gainTime;
    for (const auto& [name, count] : object.queue) {
        // Each order is appended as an object of its own, such as {"name": 5}, which keeps the
        // sequence of the queue. Without orders of a sort its key is absent.
        record[config.kind(name).isSpell() ? "produce_spells" : "produce_soldiers"].push_back({{name, count}});
    }
    if (!object.research.empty()) {
        record["level_up_id"] = object.research;
        record["level_up_type"] = config.kind(object.research).type;
    }
    // While the head of the queue waits for room it has no start time; sending now makes it look
    // as if it had just begun.
    if (!object.queue.empty() || !object.research.empty()) record["start_time"] = object.startTime.value_or(now);
    return record;
}

/// In the order of the configuration, which is that of the cards in battle.
Json inCardOrder(const Config& config, const Counts& stock) {
    // Counts is sorted by name, so the walk goes over the kinds instead. A name that the
    // configuration lacks is left out.
    Json ordered = Json::object();
    for (const Kind& kind : config.kinds()) {
        if (stock.contains(kind.name)) ordered[kind.name] = stock.at(kind.name);
    }
    return ordered;
}

}  // namespace

Json mapView(const Config& config, const Town& town, Seconds now) {
    // Starts as an object so that an empty town gives {} and not null. An object at (21, 20) ends
    // up under ["21"]["20"].
    Json map = Json::object();
    // An object of the JSON library copies its members as it grows, so the rows are made before they are filled.
    for (const Building& object : town) map[std::to_string(object.m)];
    for (const Building& object : town) {
        map[std::to_string(object.m)][std::to_string(object.n)] = recordOf(config, object, now);
    }
    return map;
}

Json storageView(const Config& config, const Player& player) {
    Json storage{{"soldiers", inCardOrder(config, player.troops)},
                 {"spells", inCardOrder(config, player.spells)},
                 {"other", player.clanTroops}};
    // Every theme is listed, with 1 for the one in use: theme 2 gives scene2 the 1 and the other
    // scenes 0.
    for (int theme = 1; theme <= kThemes; ++theme) {
        storage["scene"]["scene" + std::to_string(theme)] = theme == player.theme ? 1 : 0;
    }
    return storage;
}

Json levelsView(const Config& config, const Player& player) {
    Json levels;
    for (const Kind& kind : config.kinds()) {
        if (!kind.isTroop() && !kind.isSpell()) continue;
        // The two groups come into being with their first entry, so a group without kinds has no
        // key.
        levels[kind.isSpell() ? "spells" : "soldiers"][kind.name] = unitLevel(player, kind.name);
    }
    return levels;
}

Json rosterView(const Player& player, Seconds now) {
    Json roster = Json::object();
    for (const auto& [id, hero] : player.heroes) {
        if (hero.hasLeft(now)) continue;
        // A state of 0 marks a hero who defends. An over_time of -1 marks one without an end time.
        roster[id] = {{"level", hero.level},
                      {"skill", hero.skill},
                      {"state", hero.defends ? 0 : 1},
                      {"over_time", hero.overTime.value_or(-1)}};
    }
    return roster;
}

Json playerRow(const World& world, const Player& player) {
    // Null for a player without a clan; the row then keeps its clan keys, with empty texts and a
    // flag of -1.
    const Clan* clan = world.clanOf(player);
    return {{"uid", player.id},
            {"fid", player.id},
            {"nick_name", player.nickname},
            {"level", player.level},
            {"cup", player.cups},
            {"clan_id", clan ? clan->id : ""},
            {"clan_name", clan ? clan->name : ""},
            {"clan_flag", clan ? clan->flag : -1}};
}

Json clanRow(const World& world, const Clan& clan) {
    const auto [members, cups] = world.tallyOf(clan);
    // The flag goes out under both "flag" and "clan_flag". Members and trophies come from a tally
    // over the world, not from fields of the clan.
    return {{"clan_id", clan.id}, {"clan_name", clan.name},          {"desc", clan.description},
            {"flag", clan.flag},  {"clan_flag", clan.flag},          {"total_cup", cups},
            {"members", members}, {"max_members", Clan::kMaxMembers}};
}

Json playerBlock(const Context& context, const Player& player) {
    Json block{{"uid", player.id},
               {"sequence_id", std::stoi(player.id)},
               {"nick_name", player.nickname},
               {"active", 1},
               {"level", player.level},
               {"exp", player.exp},
               {"cup", player.cups},
               {"oil", player.oil},
               {"iron", player.iron},
               {"max_oil", capacity(context.config, player, "oil")},
               {"max_iron", capacity(context.config, player, "iron")},
               {"max_worker", workers(player.town)},
               {"busy_worker", busyWorkers(player.town)},
               {"protect_time", player.shieldEnd}};
    // Without a clan these keys are absent, unlike in playerRow(). The role is read from the
    // player's own clan field, which must be set whenever clanOf() finds a clan.
    if (const Clan* clan = context.world.clanOf(player)) {
        block.update({{"clan", clan->id}, {"clan_auth", player.clan->role}, {"clan_flag", clan->flag}});
    }
    return block;
}

}  // namespace server
