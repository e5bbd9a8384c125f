#include "play/BattleReport.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <optional>

#include "common/Refusal.h"
#include "play/Army.h"
#include "play/Town.h"

namespace server {
namespace {

constexpr char kMalformed[] = "战斗结果格式错误";
constexpr int kDeepest = 8, kMost = 100'000'000;
/// The tick, then the tile's n and m.
constexpr std::size_t kNumbersPerDrop = 3;

/// A number of the report; nothing where it is missing or is no number, which are as bad as each other.
using Number = std::optional<double>;

int within(const Number& number, int lowest, int highest) {
    require(number.has_value(), kMalformed);
    return static_cast<int>(std::clamp<double>(*number, lowest, highest));
}

/// What a key names, kept in the order in which each was first named: a key that comes again replaces its value in
/// that place, as in a tree of the document.
template <class Value>
class Named {
public:
    /// The value, fresh, of that name.
    Value& fresh(const std::string& name) {
        const auto [found, isNew] = index_.emplace(name, entries_.size());
        if (isNew) entries_.emplace_back(name, Value{});
        return entries_[found->second].second = Value{};
    }
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::map<std::string, std::size_t> index_;
};

/// A list of drops, and whether it is of another form than the game's, which may yet be replaced.
struct Drops {
    std::vector<int> numbers;
    bool isMalformed = false;
};

/// Of a member that must be an object: whether it came, as one, and whether what it holds is of the game's form.
struct Section {
    bool present = false, isObject = false, isMalformed = false;
};

/// What the reader keeps of a report: only what BattleReport takes from it.
struct Reading {
    Number base;
    Section user;
    Number oil, iron, stars, percent;
    Section army;
    /// Soldiers, spells and heroes.
    std::array<Section, 3> groupSeen;
    std::array<Named<Drops>, 3> groups;
    Section clan, self;
    Named<Drops> selfDrops;
    Number other, end;
    struct Cell {
        Number hitPoints, taken = 0.0;
        bool isMalformed = false;
    };
    struct Row {
        Named<Cell> cells;
        bool isMalformed = false;
    };
    Named<Row> rows;
    struct Tomb {
        std::size_t count = 0;
        Number m, n;
        bool isMalformed = false;
    };
    std::vector<Tomb> tombs;
    bool rowsMalformed = false, tombsMalformed = false;
};

constexpr std::array<std::string_view, 3> kGroupKeys = {"soldiers", "spells", "hero"};

/// Reads a report event by event, into no more than BattleReport takes from it: a tree of a large report costs the
/// game's worker several times as much as the parse itself. It reads as a tree of the document would be read: of a
/// key that comes twice the last value counts, in the place of the first, so what is not of the game's form is only
/// marked as it comes; a list or an object that may be empty may also be null, or an empty object or list.
class ReportReader final : public nlohmann::json_sax<Json> {
public:
    explicit ReportReader(Reading& reading) : reading_(reading) {}

    bool null() override { return scalar(true); }
    bool boolean(bool) override { return scalar(false); }
    bool number_integer(number_integer_t value) override { return number(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return number(value); }
    bool string(string_t&) override { return scalar(false); }
    bool binary(binary_t&) override { return scalar(false); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& key) override {
        frames_.back().key = key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        throw Refusal(kMalformed);
    }

private:
    /// What a value is to the report, by where it stands.
    enum class Role {
        kSkipped,
        kDocument,
        kUser,
        kArmy,
        kGroup,
        kDrops,
        kClan,
        kSelf,
        kRows,
        kRow,
        kCell,
        kTombs,
        kTomb,
        kNumber,
        kDrop,
        /// A list that came as an object, or the other way round, which is of the form only when it is empty.
        kEmpty,
    };
    /// Where a value goes, and what it marks if it is not of the form.
    struct Place {
        Role role;
        void* into = nullptr;
        bool* isMalformed = nullptr;
    };
    struct Frame {
        Place place;
        std::string key;
        std::size_t count = 0;
    };

    static bool iterates(Role role) {
        return role == Role::kGroup || role == Role::kDrops || role == Role::kRows || role == Role::kRow ||
               role == Role::kTombs;
    }

    /// The place of the value that comes next.
    Place next() {
        if (frames_.empty()) return {Role::kDocument};
        Frame& parent = frames_.back();
        const std::string& key = parent.key;
        const std::size_t index = parent.count++;
        Reading& r = reading_;
        switch (parent.place.role) {
            case Role::kDocument:
                if (key == "user_data") return {Role::kUser};
                if (key == "base_data") return {Role::kNumber, &r.base};
                if (key == "army_data") return {Role::kArmy};
                if (key == "map_data") return {Role::kRows, nullptr, &r.rowsMalformed};
                if (key == "tomb_data") return {Role::kTombs, nullptr, &r.tombsMalformed};
                return {Role::kSkipped};
            case Role::kUser:
                if (key == "oil") return {Role::kNumber, &r.oil};
                if (key == "iron") return {Role::kNumber, &r.iron};
                if (key == "stars") return {Role::kNumber, &r.stars};
                if (key == "per") return {Role::kNumber, &r.percent};
                return {Role::kSkipped};
            case Role::kArmy:
                for (std::size_t group = 0; group < kGroupKeys.size(); ++group) {
                    if (key == kGroupKeys[group])
                        return {Role::kGroup, &r.groups[group], &r.groupSeen[group].isMalformed};
                }
                if (key == "clan") return {Role::kClan};
                if (key == "end") return {Role::kNumber, &r.end};
                return {Role::kSkipped};
            case Role::kGroup: {
                Drops& drops = static_cast<Named<Drops>*>(parent.place.into)->fresh(key);
                return {Role::kDrops, &drops, &drops.isMalformed};
            }
            case Role::kSelf: {
                Drops& drops = r.selfDrops.fresh(key);
                return {Role::kDrops, &drops, &drops.isMalformed};
            }
            case Role::kDrops: return {Role::kDrop, parent.place.into, parent.place.isMalformed};
            case Role::kClan:
                if (key == "self") return {Role::kSelf};
                if (key == "other") return {Role::kNumber, &r.other};
                return {Role::kSkipped};
            case Role::kRows: {
                Reading::Row& row = r.rows.fresh(key);
                return {Role::kRow, &row, &row.isMalformed};
            }
            case Role::kRow: {
                Reading::Cell& cell = static_cast<Reading::Row*>(parent.place.into)->cells.fresh(key);
                return {Role::kCell, &cell, &cell.isMalformed};
            }
            case Role::kCell: {
                auto* cell = static_cast<Reading::Cell*>(parent.place.into);
                if (key == "hp") return {Role::kNumber, &cell->hitPoints};
                if (key == "resources") return {Role::kNumber, &cell->taken};
                return {Role::kSkipped};
            }
            case Role::kTombs: {
                Reading::Tomb& tomb = r.tombs.emplace_back();
                return {Role::kTomb, &tomb, &tomb.isMalformed};
            }
            case Role::kTomb: {
                auto* tomb = static_cast<Reading::Tomb*>(parent.place.into);
                tomb->count = index + 1;
                if (index == 0) return {Role::kNumber, &tomb->m};
                if (index == 1) return {Role::kNumber, &tomb->n};
                return {Role::kSkipped};
            }
            case Role::kEmpty: *parent.place.isMalformed = true; return {Role::kSkipped};
            case Role::kSkipped:
            case Role::kNumber:
            case Role::kDrop: break;
        }
        return {Role::kSkipped};
    }

    /// Takes a value where it goes, anew, as an object or not: a section that comes again replaces what it held.
    void arrive(const Place& place, bool isObject) {
        Reading& r = reading_;
        const Section came{.present = true, .isObject = isObject};
        switch (place.role) {
            case Role::kUser: r.user = came; break;
            case Role::kArmy: r.army = came; break;
            case Role::kClan: r.clan = came; break;
            case Role::kSelf:
                r.self = came;
                r.selfDrops = {};
                break;
            case Role::kGroup:
                r.groupSeen[static_cast<Named<Drops>*>(place.into) - r.groups.data()] = came;
                *static_cast<Named<Drops>*>(place.into) = {};
                break;
            case Role::kRows:
                r.rows = {};
                r.rowsMalformed = false;
                break;
            case Role::kTombs:
                r.tombs.clear();
                r.tombsMalformed = false;
                break;
            default: break;
        }
    }

    void malformed(const Place& place) {
        require(place.role != Role::kDocument, kMalformed);
        if (place.isMalformed) *place.isMalformed = true;
    }

    bool number(double value) {
        const Place place = next();
        if (place.role == Role::kNumber) {
            *static_cast<Number*>(place.into) = value;
        } else if (place.role == Role::kDrop) {
            static_cast<Drops*>(place.into)->numbers.push_back(within(value, -1, kMost));
        } else if (place.role != Role::kSkipped) {
            arrive(place, false);
            if (place.role != Role::kSelf) malformed(place);
        }
        return true;
    }

    /// Anything but a number or a container; null stands for an empty list or object where one may be empty.
    bool scalar(bool isNull) {
        const Place place = next();
        if (place.role == Role::kNumber) {
            *static_cast<Number*>(place.into) = std::nullopt;
        } else if (place.role != Role::kSkipped) {
            arrive(place, false);
            if (place.role != Role::kSelf && !(isNull && iterates(place.role))) malformed(place);
        }
        return true;
    }

    bool open(bool isObject) {
        require(frames_.size() < kDeepest, kMalformed);
        Place place = next();
        arrive(place, isObject);
        bool expectsObject = true;
        switch (place.role) {
            case Role::kDrops:
            case Role::kTombs:
            case Role::kTomb: expectsObject = false; break;
            case Role::kNumber:
                *static_cast<Number*>(place.into) = std::nullopt;
                place.role = Role::kSkipped;
                break;
            case Role::kDrop:
                malformed(place);
                place.role = Role::kSkipped;
                break;
            // Not an object, so no release of the clan's troops.
            case Role::kSelf:
                if (!isObject) place.role = Role::kSkipped;
                break;
            default: break;
        }
        if (place.role != Role::kSkipped && place.role != Role::kEmpty && isObject != expectsObject) {
            // A tree iterates an empty object as an empty list and the other way round, and reads no other.
            if (iterates(place.role)) {
                place.role = Role::kEmpty;
            } else {
                malformed(place);
                place.role = Role::kSkipped;
            }
        }
        frames_.push_back({place});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    Reading& reading_;
    std::vector<Frame> frames_;
};

}  // namespace

BattleReport::BattleReport(const Config& config, const std::string& text) try {
    Reading r;
    ReportReader reader(r);
    Json::sax_parse(text, &reader);
    require(r.user.present && r.user.isObject, kMalformed);
    loot = {within(r.oil, 0, kMost), within(r.iron, 0, kMost)};
    stars = within(r.stars, 0, 3);
    percent = within(r.percent, 0, 100);
    baseDestroyed = within(r.base, 0, 1) == 1;

    require(r.army.present && r.army.isObject, kMalformed);
    Json video = Json::object();
    const std::pair<std::size_t, const char*> groups[] = {{0, "soldiers"}, {1, "special"}, {2, "hero"}};
    for (const auto& [group, type] : groups) {
        require(r.groupSeen[group].present && !r.groupSeen[group].isMalformed, kMalformed);
        const std::string key(kGroupKeys[group]);
        video[key] = Json::object();
        for (const auto& [name, drops] : r.groups[group].entries()) {
            require(!drops.isMalformed && drops.numbers.size() % kNumbersPerDrop == 0, kMalformed);
            require(config.kind(name).type == type, kMalformed);
            if (drops.numbers.empty()) continue;
            video[key][name] = drops.numbers;
            (config.kind(name).type == "hero" ? heroes : used)[name] =
                static_cast<int>(drops.numbers.size() / kNumbersPerDrop);
        }
    }
    require(r.clan.present && r.clan.isObject && r.self.present, kMalformed);
    usedClanTroops = r.self.isObject && !r.selfDrops.entries().empty();
    if (usedClanTroops) {
        // The game releases the clan's troops all at once, and names the one drop.
        const Drops& drops = r.selfDrops.entries().front().second;
        require(!drops.isMalformed && drops.numbers.size() % kNumbersPerDrop == 0, kMalformed);
        video["clan"][""] = drops.numbers;
        require(r.selfDrops.entries().size() == 1 && drops.numbers.size() == kNumbersPerDrop, kMalformed);
    }
    metDefenders = within(r.other, 0, 1) > 0;
    video["end"] = within(r.end, 0, kMost);
    this->video = video.dump();

    require(!r.rowsMalformed, kMalformed);
    for (const auto& [m, row] : r.rows.entries()) {
        require(!row.isMalformed, kMalformed);
        for (const auto& [n, cell] : row.cells.entries()) {
            require(!cell.isMalformed, kMalformed);
            damage.push_back(
                {std::stoi(m), std::stoi(n), within(cell.hitPoints, 0, kMost), within(cell.taken, 0, kMost)});
        }
    }
    require(!r.tombsMalformed, kMalformed);
    for (const Reading::Tomb& tomb : r.tombs) {
        require(!tomb.isMalformed && tomb.count >= 2, kMalformed);
        tombs.push_back({within(tomb.m, -1, kMapSide), within(tomb.n, -1, kMapSide)});
    }
} catch (const Json::exception&) {
    throw Refusal(kMalformed);
} catch (const std::logic_error&) {
    throw Refusal(kMalformed);
}

std::size_t BattleReport::raidBound(const Config& config) { return longestText(config, true).size(); }

std::size_t BattleReport::missionBound(const Config& config) { return longestText(config, false).size(); }

std::string BattleReport::longestText(const Config& config, bool isRaid) {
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
