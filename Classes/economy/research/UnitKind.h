#pragma once

// The catalogue of what can be produced and researched, which the production and research panels share.

#include <span>
#include <string>
#include <string_view>

#include "economy/shop/Price.h"

namespace engine {
class Json;
}

enum class NorlmalResourceFunction;
struct UnitKind;

/// The troops or the spells: all that their panels have to know to tell the two apart.
struct UnitFamily {
    using Texts = std::span<const char* const>;

    /// A figure that grows with the research level, and the text before it.
    struct Statistic {
        const char* key;
        const char* prefix;
    };
    /// Gives the text of one row of a kind's card.
    using Property = std::string (*)(const UnitKind&);

    /// The name of its section in the configuration and in requests.
    const char* category;
    Texts ids, names;

    /// Both production and research are paid in it.
    ResourceType currency;
    NorlmalResourceFunction produceAction, finishAction, researchAction;

    const char* iconStem;
    const char* slotStem;
    const char* portraitStem;
    int firstPortrait;

    std::span<const Statistic> statistics;
    Texts headers;
    std::span<const Property> properties;

    int count() const { return static_cast<int>(ids.size()); }
    /// 0 for an id that is not in the family.
    int indexOf(std::string_view id) const;
    /// How many kinds, from the first on, a building with that "can_produce" list makes.
    int unlockedBy(const engine::Json& canProduce) const;
};

extern const UnitFamily kTroopKinds, kSpellKinds;

/// One troop or spell, with its values read afresh from the configuration.
struct UnitKind {
    const UnitFamily* family = nullptr;
    int index = 0;

    std::string id() const { return family->ids[index]; }
    std::string name() const { return family->names[index]; }
    std::string description() const;
    /// Its research level.
    int level() const;

    std::string iconPicture() const;
    /// The small picture in a queue.
    std::string slotPicture() const;
    std::string portraitPicture() const;
    /// A level beyond the last badge shows the last.
    std::string badgePicture() const;

    /// A value that holds at every level.
    const engine::Json& value(std::string_view key) const;
    const engine::Json& valueAt(int level, std::string_view key) const;
    /// A whole number of the research level.
    int current(std::string_view key) const;
    int maxLevel() const;

    /// Of one unit, and of the next level.
    Price productionPrice() const { return {current("produce_cost"), family->currency}; }
    Price researchPrice() const { return {current("upgrade_cost"), family->currency}; }
};
