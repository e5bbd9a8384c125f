/*
 * Describes the troops and the spells as two tables of data, and looks up a single kind's values
 * in the hub's configuration. A UnitKind holds just its family and index: the index gives the id,
 * and the id with a key, and a level where needed, gives the value. Statistics and properties are
 * lists, so the cards can walk through them without knowing the family.
 */
#include "economy/research/UnitKind.h"

#include <fmt/core.h>

#include <algorithm>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;
using namespace GameConstants;

namespace {

using Deed = NorlmalResourceFunction;

/// Empty for a value that the list has no text for.
std::string modeText(const UnitKind& kind, std::string_view key, UnitFamily::Texts texts) {
    // A negative number turns into a huge unsigned one, so it fails the range check below and
    // gives an empty text too.
    const size_t mode = kind.value(key).asInt();
    return mode < texts.size() ? texts[mode] : "";
}

std::string productionTime(const UnitKind& kind) { return getTimeString(kind.value("produce_time").asFloat()); }

constexpr UnitFamily::Statistic kDamage{"damage", "伤害:  "}, kHitPoints{"hitpoints", "血量: "},
    kCost{"produce_cost", "消耗:  "};
// The order here is the order of lines and bars on the card, and the length shifts all the widget
// tags after them. A change must go along with the layouts.
constexpr UnitFamily::Statistic kTroopStatistics[] = {kDamage, kHitPoints, kCost};
constexpr UnitFamily::Statistic kSpellStatistics[] = {kDamage, kCost};

// One entry per row, in the order of the family's headers. The card counts its rows by this list
// and takes the header of the same position, so there must be at least as many headers.
constexpr UnitFamily::Property kTroopProperties[] = {
    [](const UnitKind& troop) { return modeText(troop, "prefer_target_index", TargetKindNames); },
    [](const UnitKind& troop) { return modeText(troop, "damage_mode_index", DamageKindNames); },
    [](const UnitKind& troop) { return modeText(troop, "attack_mode_index", AttackDomainNames); },
    [](const UnitKind& troop) { return std::to_string(troop.value("housing_space").asInt()); },
    productionTime,
    [](const UnitKind& troop) { return std::to_string(troop.current("move_speed")); },
};

// The configuration uses the two mode keys the other way round for spells.
constexpr UnitFamily::Property kSpellProperties[] = {
    [](const UnitKind& spell) { return modeText(spell, "damage_mode_index", AttackDomainNames); },
    productionTime,
    [](const UnitKind& spell) { return modeText(spell, "attack_mode_index", DamageKindNames); },
};

std::string numbered(const char* stem, int number) { return fmt::format("{}{}.png", stem, number); }

}  // namespace

const UnitFamily kTroopKinds = {
    .category = "soldiers",
    .ids = TroopCodes,
    .names = TroopNames,
    .currency = ResourceType::Oil,
    .produceAction = Deed::TrainTroop,
    .finishAction = Deed::FinishTroops,
    .researchAction = Deed::Research,
    .iconStem = "button_head_",
    .slotStem = "button_",
    .portraitStem = "corps_",
    .firstPortrait = 0,
    .statistics = kTroopStatistics,
    .headers = TroopStatLabels,
    .properties = kTroopProperties,
};

// Portraits count from 1 here and from 0 for troops: the first spell has "Potions_1.png", the
// first troop "corps_0.png". Icons and slots count from 1 in both families.
const UnitFamily kSpellKinds = {
    .category = "special",
    .ids = SpellCodes,
    .names = SpellNames,
    .currency = ResourceType::Iron,
    .produceAction = Deed::TrainSpell,
    .finishAction = Deed::FinishSpells,
    .researchAction = Deed::ResearchSpell,
    .iconStem = "magic_da_",
    .slotStem = "magic_zuixiao_",
    .portraitStem = "Potions_",
    .firstPortrait = 1,
    .statistics = kSpellStatistics,
    .headers = SpellStatLabels,
    .properties = kSpellProperties,
};

// Since 0 is also the index of the first kind, a caller cannot tell an unknown id from that one.
int UnitFamily::indexOf(std::string_view id) const {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? 0 : static_cast<int>(found - ids.begin());
}

// Only the length of the list counts, not what it names. A list of 12 for a family of 10 gives 10,
// which keeps the result usable as a bound for the index.
int UnitFamily::unlockedBy(const Json& canProduce) const { return std::min(canProduce.size(), count()); }

std::string UnitKind::description() const { return getDataInfo(value("sign").asInt()); }

int UnitKind::level() const { return hub().getArmyLv(id()); }

std::string UnitKind::iconPicture() const { return numbered(family->iconStem, index + 1); }

std::string UnitKind::slotPicture() const { return numbered(family->slotStem, index + 1); }

std::string UnitKind::portraitPicture() const { return numbered(family->portraitStem, family->firstPortrait + index); }

std::string UnitKind::badgePicture() const {
    // With 8 badges, level 3 takes entry 3 and level 9 takes entry 7.
    return LevelBadgePictures[std::clamp<int>(level(), 0, LevelBadgePictures.size() - 1)];
}

const Json& UnitKind::value(std::string_view key) const {
    return hub().getDataFromUserData(family->category, id(), key);
}

const Json& UnitKind::valueAt(int level, std::string_view key) const {
    return hub().getDataFromUserData(family->category, id(), level, key);
}

// Costs and requirements for the next level are stored under the present one, so at level 3
// "upgrade_cost" is the price of reaching 4.
int UnitKind::current(std::string_view key) const { return valueAt(level(), key).asInt(); }

int UnitKind::maxLevel() const { return value("max_level").asInt(); }
