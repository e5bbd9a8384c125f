#include "play/BattleReport.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "core/Refusal.h"
#include "play/Army.h"
#include "play/Town.h"

namespace server {
namespace {

constexpr char kMalformed[] = "战斗结果格式错误";
constexpr int kDeepest = 8, kMost = 100'000'000;
/// The tick, then the tile's n and m.
constexpr std::size_t kNumbersPerDrop = 3;

int within(const Json& number, int lowest, int highest) {
    return static_cast<int>(std::clamp<double>(number.get<double>(), lowest, highest));
}

std::vector<int> dropsOf(const Json& list) {
    std::vector<int> numbers;
    for (const Json& number : list) numbers.push_back(within(number, -1, kMost));
    require(numbers.size() % kNumbersPerDrop == 0, kMalformed);
    return numbers;
}

void readArmy(const Config& config, const Json& army, BattleReport& report) {
    Json video = Json::object();
    const std::pair<const char*, const char*> groups[] = {
        {"soldiers", "soldiers"}, {"spells", "special"}, {"hero", "hero"}};
    for (const auto& [group, type] : groups) {
        video[group] = Json::object();
        for (const auto& [name, list] : army.at(group).items()) {
            const std::vector<int> drops = dropsOf(list);
            require(config.kind(name).type == type, kMalformed);
            if (drops.empty()) continue;
            video[group][name] = drops;
            (config.kind(name).type == "hero" ? report.heroes : report.used)[name] =
                static_cast<int>(drops.size() / kNumbersPerDrop);
        }
    }
    const Json& clanDrop = army.at("clan").at("self");
    report.usedClanTroops = clanDrop.is_object() && !clanDrop.empty();
    if (report.usedClanTroops) {
        // The game releases the clan's troops all at once, and names the one drop.
        video["clan"][""] = dropsOf(clanDrop.front());
        require(clanDrop.size() == 1 && video["clan"][""].size() == kNumbersPerDrop, kMalformed);
    }
    report.metDefenders = within(army.at("clan").at("other"), 0, 1) > 0;
    video["end"] = within(army.at("end"), 0, kMost);
    report.video = video.dump();
}

void readMap(const Json& rows, const Json& tombs, BattleReport& report) {
    for (const auto& [m, row] : rows.items()) {
        for (const auto& [n, object] : row.items()) {
            report.damage.push_back({std::stoi(m), std::stoi(n), within(object.at("hp"), 0, kMost),
                                     within(object.value("resources", Json(0)), 0, kMost)});
        }
    }
    for (const Json& tomb : tombs)
        report.tombs.push_back({within(tomb.at(0), -1, kMapSide), within(tomb.at(1), -1, kMapSide)});
}

}  // namespace

BattleReport::BattleReport(const Config& config, const std::string& text) try {
    // Copying a document recurses, so its depth must be bounded.
    const Json document = Json::parse(text, [](int depth, auto, auto&) {
        require(depth <= kDeepest, kMalformed);
        return true;
    });
    const Json& result = document.at("user_data");
    loot = {within(result.at("oil"), 0, kMost), within(result.at("iron"), 0, kMost)};
    stars = within(result.at("stars"), 0, 3);
    percent = within(result.at("per"), 0, 100);
    baseDestroyed = within(document.at("base_data"), 0, 1) == 1;
    readArmy(config, document.at("army_data"), *this);
    readMap(document.value("map_data", Json::object()), document.value("tomb_data", Json::array()), *this);
} catch (const Json::exception&) {
    throw Refusal(kMalformed);
} catch (const std::logic_error&) {
    throw Refusal(kMalformed);
}

std::string BattleReport::longest(const Config& config, bool isRaid) {
    // The game writes its numbers as 32-bit integers.
    const Json widest = std::numeric_limits<std::int32_t>::min();
    const auto drops = [&](int count) { return Json(std::vector<Json>(count * kNumbersPerDrop, widest)); };
    // Every kind is named, and the largest army's drops go to the first of each group, a hero's once.
    const LargestArmy army = largestArmy(config);
    int troops = army.troops, spells = army.spells, heroes = army.heroes;
    Json groups{{"hero", Json::object()}, {"soldiers", Json::object()}, {"spells", Json::object()}};
    for (const Kind& kind : config.kinds()) {
        if (kind.type == "hero") groups["hero"][kind.name] = drops(heroes-- > 0 ? 1 : 0);
        if (kind.isTroop()) groups["soldiers"][kind.name] = drops(std::exchange(troops, 0));
        if (kind.isSpell()) groups["spells"][kind.name] = drops(std::exchange(spells, 0));
    }
    Json deployed = std::move(groups);
    deployed["clan"] = {{"self", {{"", drops(1)}}}, {"other", widest}};
    deployed["end"] = widest;
    Json report{{"base_data", 1}, {"army_data", std::move(deployed)}};
    if (isRaid) {
        // One entry for each tile, which is the most that the rows of tiles can name, and a tomb on each.
        Json rows = Json::object(), tombs = Json::array();
        for (int m = 0; m < kMapSide; ++m) {
            for (int n = 0; n < kMapSide; ++n) {
                rows[std::to_string(m)][std::to_string(n)] = {{"hp", widest}, {"resources", widest}};
                tombs.push_back({m, n});
            }
        }
        report["map_data"] = std::move(rows);
        report["tomb_data"] = std::move(tombs);
    }
    report["user_data"] = {{"oil", widest}, {"iron", widest},  {"per", widest},
                           {"cup", widest}, {"stars", widest}, {"skill_points", widest}};
    return report.dump();
}

}  // namespace server
