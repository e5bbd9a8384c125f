#pragma once

#include "common/Chance.h"
#include "config/Config.h"
#include "state/Building.h"

namespace server {

struct TownRecipe {
    int baseLevel = 1;
    /// In percent: how much of what that base level allows has been built and upgraded.
    int strength = 100;
    /// A name from "wall_plans"; when empty, any that suits the base level.
    std::string wallPlan;
    int seed = 0;
};

/// A base for the campaign or for one of the computer's players. The same recipe always gives the same base.
Town generateTown(const Config& config, const TownRecipe& recipe);

/// Puts one obstacle, perhaps with gems under it, on open ground; gives up if a few tries find none.
void growObstacle(const Config& config, Town& town, Chance& chance);

}  // namespace server
