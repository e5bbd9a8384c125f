#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/Saved.h"

namespace server {

/// Units of one kind in a production queue.
struct Order {
    std::string name;
    int count = 0;

    SAVED_FIELDS(Order, name, count);
};

/// Anything that stands on a map: a building, wall, obstacle or decoration. Its corner tile is its identity.
struct Building {
    std::string name;
    int m = 0, n = 0;
    /// While it is being built, the old level: 0 for a new building.
    int level = 1;
    /// When its construction, upgrade or clearing ends.
    std::optional<Seconds> finishTime;
    /// A producer's last collection.
    Seconds gainTime = 0;
    std::vector<Order> queue;
    /// The troop or spell that a laboratory works on.
    std::string research;
    /// When that research or the unit at the head of the queue began; nothing while the head waits for room.
    std::optional<Seconds> startTime;
    /// What a raid left of it, until its owner has seen that.
    std::optional<int> hitPoints;
    /// What lies under an obstacle.
    int gems = 0;

    SAVED_FIELDS(Building, name, m, n, level, finishTime, gainTime, queue, research, startTime, hitPoints, gems);
};

using Town = std::vector<Building>;

/// The highest level of that building in the town; 0 if there is none.
int highestLevel(const Town& town, const std::string& name);
inline int baseLevel(const Town& town) { return highestLevel(town, "base"); }

}  // namespace server
