#pragma once

#include "data/GameTypes.h"

/// What something costs, as a button shows it.
struct Price {
    int amount = 0;
    ResourceType currency = ResourceType::Gem;

    bool isAffordable() const;
    /// The picture of the currency.
    const char* icon() const;
};
