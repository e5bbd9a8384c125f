#include "play/Battle.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "Economy.h"
#include "common/Refusal.h"
#include "play/Army.h"
#include "play/Progress.h"
#include "play/Residents.h"
#include "play/Town.h"
#include "play/Views.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr int kStoredShare = 20, kUncollectedShare = 50, kTripleLootLikelihood = 8;
constexpr int kEvenStake = 24, kCupsPerStakePoint = 25, kLowestStake = 6;
constexpr std::size_t kLogLength = 20;
/// The raids of one account on other players: one a second, and up to three at once.
constexpr Seconds kRaidInterval = 1, kRaidsAtOnce = 3;

/// Takes the clan's troops that the battle showed out of those held, leaving any that came after; an attack saved
/// before they were kept takes all. Returns whether it took any.
bool takeShown(ClanTroops& held, const std::optional<ClanTroops>& shown) {
    if (!shown) return !std::exchange(held, {}).empty();
    bool took = false;
    for (const auto& [troop, levels] : *shown) {
        const auto kind = held.find(troop);
        if (kind == held.end()) continue;
        for (const auto& [level, count] : levels) {
            const auto there = kind->second.find(level);
            if (there == kind->second.end()) continue;
            const int taken = std::min(count, there->second);
            took = took || taken > 0;
            if ((there->second -= taken) <= 0) kind->second.erase(there);
        }
        if (kind->second.empty()) held.erase(kind);
    }
    return took;
}

int& partOf(Loot& loot, const Building& producer) { return producer.name == "oil_field" ? loot.oil : loot.iron; }

int lootIn(const Context& context, const Building& producer) {
    return uncollected(context.config, producer, context.now) * kUncollectedShare / 100;
}

OpenAttack termsOf(Context& context, const Player& attacker, const Player& defender, bool isRevenge) {
    const int lead = (defender.cups - attacker.cups) / kCupsPerStakePoint;
    const auto stake = [](int cups) { return std::clamp(cups, kLowestStake, 2 * kEvenStake); };
    OpenAttack attack{.defenderId = defender.id,
                      .isRevenge = isRevenge,
                      .stored = {defender.oil * kStoredShare / 100, defender.iron * kStoredShare / 100},
                      .cupsForVictory = stake(kEvenStake + lead),
                      .cupsForDefeat = -stake(kEvenStake * 2 / 3 - lead),
                      .skillBooks = isRevenge ? 0 : 1 + baseLevel(defender.town) / 4,
                      .triplesLoot = !isRevenge && context.chance.percent(kTripleLootLikelihood)};
    for (const Building& object : defender.town) {
        if (context.config.kind(object.name).isProducer())
            partOf(attack.uncollected, object) += lootIn(context, object);
    }
    return attack;
}

Seconds shieldFor(const BattleReport& report) {
    if (report.percent >= 90) return 16 * kHour;
    return report.percent >= 40 || report.baseDestroyed ? 12 * kHour : 0;
}

/// Takes oil or iron out of a producer by moving its clock on; returns how much there was to take.
int drain(const Context& context, Building& producer, int wanted) {
    const int taken = std::min(wanted, lootIn(context, producer));
    if (taken == 0 || producer.finishTime) return taken;
    const int left = uncollected(context.config, producer, context.now) - taken;
    const double secondsPerUnit = context.config.kind(producer.name).value(producer.level, "time_per_resource");
    producer.gainTime = context.now - static_cast<Seconds>(left * secondsPerUnit);
    return taken;
}

void ravage(const Context& context, Player& defender, const OpenAttack& attack, const BattleReport& report, Loot loot) {
    for (const auto& [m, n, hitPoints, taken] : report.damage) {
        Building* object = objectAt(defender.town, m, n);
        if (!object) continue;
        const Kind& kind = context.config.kind(object->name);
        if (kind.isBuilding() && hitPoints < kind.number(object->level, "hitpoints")) object->hitPoints = hitPoints;
        if (!kind.isProducer()) continue;
        int& unexplained = partOf(loot, *object);
        unexplained -= drain(context, *object, std::min(taken, unexplained));
    }
    // What did not come from the producers came from the stores.
    defender.oil -= std::min({loot.oil, attack.stored.oil, defender.oil});
    defender.iron -= std::min({loot.iron, attack.stored.iron, defender.iron});

    Ground ground(context.config, defender.town);
    defender.tombs.clear();
    for (const auto& [m, n] : report.tombs) {
        if (!ground.isFree(m, n, 1)) continue;
        ground.take(m, n, 1);
        defender.tombs.push_back({m, n});
    }
    if (report.metDefenders) takeShown(defender.clanTroops, attack.defenderClanTroops);
    if (const Seconds shield = shieldFor(report))
        defender.shieldEnd = std::max(defender.shieldEnd, context.now + shield);
}

/// The scene as the attacker saw it, with the drops and the attacker's levels.
Replay replayOf(const Config& config, const Player& attacker, const OpenAttack& attack, const BattleReport& report) {
    Json scene = Json::parse(attack.scene);
    Json video = Json::parse(report.video);
    video["level_info"] = levelsView(config, attacker);
    for (const auto& [id, drops] : report.heroes) {
        video["level_info"]["hero"][id] = attacker.heroes.contains(id) ? attacker.heroes.at(id).level : 1;
    }
    video["other_storage"] = scene["self_storage"]["other"];
    scene["video"] = video;
    // With nothing in stock the replay would end as soon as the field is empty for a moment.
    if (scene["self_storage"]["soldiers"].empty()) scene["self_storage"]["soldiers"]["swordman"] = 1;
    return {scene.dump()};
}

/// The number that a replay's id begins with, before its defender's id; nothing if it is no number, or one so large
/// that no count of raids reaches it, which would leave no number past it for the next raid.
std::optional<std::int64_t> numberOf(const std::string& replayId) {
    constexpr std::int64_t kFarthest = std::int64_t{1} << 62;
    const std::string_view digits = std::string_view(replayId).substr(0, replayId.find('/'));
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0 || number >= kFarthest)
        return std::nullopt;
    return number;
}

/// The first id past the numbers of the defender's log under which no replay stands. A damaged one stays under its
/// id, and so does one whose raid a record mended by hand has lost: past a log's length of them, the ids tried are
/// further and further apart, so that a run of any length costs a raid no more reads than the bits of its length.
std::string nextReplayId(World& world, const Player& defender) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::int64_t number = 0;
    for (const Raid& raid : defender.raids) number = std::max(number, numberOf(raid.replayId).value_or(0));
    std::int64_t step = 1;
    for (std::size_t tried = 0; step <= kLargest - number; ++tried) {
        number += step;
        std::string id = std::to_string(number) + "/" + defender.id;
        if (world.replays.isFree(id)) return id;
        if (tried >= kLogLength && step <= kLargest / 2) step *= 2;
    }
    throw std::runtime_error("no replay id is free for the player " + defender.id);
}

void logRaid(World& world, Player& defender, Raid raid, Replay replay) {
    raid.replayId = nextReplayId(world, defender);
    world.replays.put(raid.replayId, std::move(replay));
    defender.raids.insert(defender.raids.begin(), std::move(raid));
    if (defender.raids.size() > kLogLength) {
        world.replays.remove(defender.raids.back().replayId);
        defender.raids.pop_back();
    }
    defender.unseenRaids = std::min<int>(defender.unseenRaids + 1, kLogLength);
}

void recordRaidDeeds(Player& attacker, const OpenAttack& attack, int stars, bool baseDestroyed, Loot loot) {
    recordDeed(attacker, Deed::LootOil, loot.oil);
    recordDeed(attacker, Deed::LootIron, loot.iron);
    if (!attack.isRevenge) recordDeed(attacker, Deed::AttackFound);
    if (stars > 0) recordDeed(attacker, Deed::WinAttack);
    if (stars == 3) recordDeed(attacker, Deed::WinFully);
    if (baseDestroyed) recordDeed(attacker, Deed::DestroyBase);
}

/// A battle in which the attacker dropped nothing, as the game sends one when it is ended before anything was dropped,
/// never reached the base: it took nothing, destroyed nothing and leaves nothing to replay.
bool reachedTheBase(const BattleReport& report) {
    return !report.used.empty() || !report.heroes.empty() || report.usedClanTroops;
}

/// A game needs its search, the scene and at least the battle that it shows before it sends a result, and after the
/// result it shows the field for a second and a half more before it can go home and search again. So no game sends
/// the results of its raids faster than one in each second of the server's clock, but where the network has held some
/// back; faster than that, a raid that would reach another player is refused until its second has come. A moment kept
/// further ahead than the pace ever puts one comes from a clock that has since been set back: the pace starts afresh.
void keepThePace(const Context& context, Player& attacker) {
    const Seconds kept = attacker.raidPace.value_or(0);
    const Seconds due = kept - context.now > kRaidsAtOnce * kRaidInterval ? context.now : std::max(kept, context.now);
    require(due - context.now < kRaidsAtOnce * kRaidInterval, "进攻太频繁，请稍后再试");
    attacker.raidPace = due + kRaidInterval;
}

/// Refuses drops beyond the army that the attacker took into the battle: the game drops each troop and spell of his
/// stock once, and each hero of his that it offers once and no more than three of them. A replay holds the drops, so
/// it holds no more than the army either. The clan's troops are not judged: the game offers them by the list of the
/// last map that it loaded, which may be minutes old, and a release of those that are gone takes nothing.
void checkArmy(const Config& config, const Player& attacker, const BattleReport& report) {
    for (const auto& [id, drops] : report.heroes) {
        require(attacker.heroes.contains(id), "您没有这位英雄");
        require(drops <= 1, config.kind(id).text("name_cn") + "数量不足");
    }
    require(std::ssize(report.heroes) <= rules::kHeroesPerBattle, "无法派出更多英雄!");
}

}  // namespace

Json battleScene(const Context& context, const Player& attacker, const Player& defender) {
    const Config& config = context.config;
    Json scene{
        {"user_data",
         {{"self_max_oil", capacity(config, attacker, "oil")}, {"self_max_iron", capacity(config, attacker, "iron")}}},
        {"self_storage", storageView(config, attacker)},
        {"storage", {{"scene", storageView(config, defender)["scene"]}}},
        {"tomb", defender.tombs},
        {"other_clan_soldiers", defender.clanTroops},
        {"other_heros", Json::array()},
        {"map", mapView(config, defender.town, context.now)}};
    // The heartbeat lets a lent hero go only later, and never in battle.
    scene["self_storage"]["hero"] = rosterView(attacker, context.now);
    for (const auto& [id, hero] : defender.heroes) {
        if (hero.defends && !hero.hasLeft(context.now))
            scene["other_heros"].push_back({{"id", id}, {"level", hero.level}});
    }
    for (const Building& object : defender.town) {
        if (!config.kind(object.name).isProducer()) continue;
        scene["map"][std::to_string(object.m)][std::to_string(object.n)]["resource"] = lootIn(context, object);
    }
    return scene;
}

EndedAttack endAttack(const Config& config, Player& attacker, const BattleReport& report) {
    checkArmy(config, attacker, report);
    for (const auto& [name, count] : report.used) {
        addUnits(attacker, config.kind(name), -count);
        if (config.kind(name).isSpell()) recordDeed(attacker, Deed::CastSpell, count);
        if (name == "bomber") recordDeed(attacker, Deed::DropBomber, count);
    }
    EndedAttack ended{std::move(attacker.attack.value())};
    attacker.attack.reset();
    ended.tookClanTroops = report.usedClanTroops && takeShown(attacker.clanTroops, ended.attack.clanTroops);
    return ended;
}

Json openRaid(Context& context, Player& attacker, const Player& defender, bool isRevenge) {
    const Player target = furnished(context, defender);
    OpenAttack attack = termsOf(context, attacker, target, isRevenge);
    Json scene = battleScene(context, attacker, target);
    scene["user_data"].update({{"other_uid", target.id},
                               {"other_nickname", target.nickname},
                               {"other_level", target.level},
                               {"other_oil", attack.stored.oil},
                               {"other_iron", attack.stored.iron},
                               {"other_cup", attack.cupsForDefeat},
                               {"self_cup", attack.cupsForVictory},
                               {"self_oil", attacker.oil},
                               {"self_iron", attacker.iron},
                               {"get_skill_points", attack.skillBooks},
                               {"attack_award", attack.triplesLoot}});
    attack.clanTroops = attacker.clanTroops;
    // Nobody reads a resident's battle log, and a resident's town is not touched.
    if (!target.residentSeed) {
        attack.scene = scene.dump();
        attack.defenderClanTroops = target.clanTroops;
    }
    attacker.attack = std::move(attack);
    return scene;
}

void closeRaid(Context& context, Player& attacker, const BattleReport& report) {
    const Config& config = context.config;
    const auto [attack, withClanTroops] = endAttack(config, attacker, report);
    // The game counts a battle that never reached the base as lost, and so it is, with nothing taken.
    const bool reached = reachedTheBase(report);
    const bool onPlayer = !context.findPlayer(attack.defenderId).residentSeed;
    if (onPlayer) keepThePace(context, attacker);
    const int stars = reached ? report.stars : 0;
    const Loot loot = reached ? Loot{std::min(report.loot.oil, attack.stored.oil + attack.uncollected.oil),
                                     std::min(report.loot.iron, attack.stored.iron + attack.uncollected.iron)}
                              : Loot{};
    const int factor = attack.triplesLoot ? 3 : 1;
    const int held = attacker.cups;
    credit(config, attacker, "oil", loot.oil * factor);
    credit(config, attacker, "iron", loot.iron * factor);
    if (stars == 3) credit(config, attacker, "skill_points", attack.skillBooks);
    attacker.cups = std::max(0, attacker.cups + rules::trophiesWon(stars, attack.cupsForVictory, attack.cupsForDefeat));
    recordRaidDeeds(attacker, attack, stars, reached && report.baseDestroyed, loot);

    // Nobody reads a resident's record, and a resident's town is not touched.
    if (!onPlayer) return;
    Player& defender = context.editPlayer(attack.defenderId);
    // What the attacker lost, the defender gains; what the attacker won, the defender loses as far as he has it.
    const int cups = std::max(0, defender.cups - (attacker.cups - held)) - defender.cups;
    defender.cups += cups;
    if (stars == 0) recordDeed(defender, Deed::DefendBase);
    // One that the battle never reached has nothing to tell of it or to replay: the 20 raids that the log keeps are
    // those that were fought.
    if (!reached) return;
    ravage(context, defender, attack, report, loot);

    Raid raid{attacker.id, context.now, loot, report.stars, cups, report.used, {}, withClanTroops, !attack.isRevenge};
    for (const auto& [name, count] : report.used) raid.levels[name] = unitLevel(attacker, name);
    logRaid(context.world, defender, raid, replayOf(config, attacker, attack, report));
}

void hearFrom(Player& attacker, Seconds now) {
    if (attacker.attack) attacker.attack->lastHeard = now;
}

void endLapsedAttacks(Context& context, std::size_t most, const std::string* network) {
    const std::vector<std::string> lapsed = network ? context.world.lapsedAttacksOf(*network, context.now, most)
                                                    : context.world.lapsedAttacks(context.now, most);
    for (const std::string& id : lapsed) context.world.players.edit(id)->attack.reset();
}

}  // namespace server
