/*
 * Answers questions about a town: which tiles are free, what stands where, how many of a kind are
 * finished, and what a producer holds. Ground marks the tiles that objects cover and is a
 * snapshot, so it must be built again after the town changes. Two checks go over a whole town:
 * checkTown() throws at the first fault in a town that must be perfect, while flawOfSavedTown()
 * describes the first one and lets more pass.
 */
#include "play/Town.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "Economy.h"

namespace server {

Ground::Ground(const Config& config, const Town& town, const Building* except) {
    for (const Building& object : town) {
        // Compared by address, so an object about to be moved does not stand in its own way,
        // though others of its kind do.
        if (&object != except) take(object.m, object.n, config.kind(object.name).space);
    }
}

bool Ground::isFree(int m, int n, int side) const {
    // Has to come before the loops, which index the tiles unchecked. If the map were 40 wide, a
    // side of 3 could start at 37 at most and cover 37 to 39.
    if (std::min(m, n) < 0 || std::max(m, n) > kMapSide - side) return false;
    for (int row = m; row < m + side; ++row) {
        for (int column = n; column < n + side; ++column) {
            if (taken_[row][column]) return false;
        }
    }
    return true;
}

bool Ground::canBuild(int m, int n, int side) const {
    // The last buildable tile is included: if it were 38, a side of 3 could start at 36 and cover
    // 36 to 38.
    return std::min(m, n) >= kFirstBuildable && std::max(m, n) <= kLastBuildable + 1 - side && isFree(m, n, side);
}

void Ground::take(int m, int n, int side) {
    for (int row = m; row < m + side; ++row) {
        // at() throws if an object reaches beyond the map.
        for (int column = n; column < n + side; ++column) taken_.at(row).at(column) = true;
    }
}

Building* objectAt(Town& town, int m, int n) {
    // Only the corner tile matches, not the others that the object covers. The pointer holds until
    // the town grows or shrinks.
    const auto found = std::ranges::find_if(town, [=](const Building& each) { return each.m == m && each.n == n; });
    return found == town.end() ? nullptr : &*found;
}

// The object must be an element of this very town, since its index comes from its address. Those
// behind it move up, so references to them are dead as well.
void removeObject(Town& town, const Building& object) { town.erase(town.begin() + (&object - town.data())); }

int countFinished(const Town& town, const std::string& name) {
    // A building still under its first construction has level 0 and is left out; one being
    // upgraded counts.
    return std::ranges::count_if(town, [&name](const Building& each) { return each.name == name && each.level > 0; });
}

int sumOver(const Config& config, const Town& town, const std::string& name, const std::string& key) {
    int sum = 0;
    for (const Building& object : town) {
        if (object.name == name && object.level > 0) sum += config.kind(name).number(object.level, key);
    }
    return sum;
}

int busyWorkers(const Town& town) {
    // Clearing an obstacle takes a worker too, so kinds are not told apart.
    return std::ranges::count_if(town, [](const Building& each) { return each.finishTime.has_value(); });
}

int statueEffect(const Config& config, const Town& town, const std::string& statue) {
    // Statues do not add up: two of the same kind give the effect of one.
    return countFinished(town, statue) > 0 ? config.kind(statue).number("effect") : 0;
}

int uncollected(const Config& config, const Building& producer, Seconds now) {
    if (producer.level == 0) return 0;
    const Kind& kind = config.kind(producer.name);
    // During an upgrade production stands still from the moment it began, worked out backwards:
    // one that ends at 5000 and takes 1000 stopped the gain at 4000. This relies on startJob()
    // using the same build_time.
    const Seconds until =
        producer.finishTime ? *producer.finishTime - kind.number(producer.level + 1, "build_time") : now;
    return rules::producedAmount(until - producer.gainTime, kind.value(producer.level, "time_per_resource"),
                                 kind.number(producer.level, "resource_max"));
}

void checkTown(const Config& config, const Town& town) {
    if (countFinished(town, "base") != 1) throw std::runtime_error("a town needs exactly one base");
    // Filled as the loop goes, so when two objects overlap the later one is reported.
    Ground ground;
    for (const Building& object : town) {
        const Kind& kind = config.kind(object.name);
        // A new building at level 0 passes only while its construction runs, as it then counts as
        // level 1. Clearing an obstacle does not raise its level.
        const int reachedLevel = object.level + (object.finishTime && !kind.isObstacle() ? 1 : 0);
        // Obstacles may also stand on the rim outside the buildable area.
        const bool fits = kind.isObstacle() ? ground.isFree(object.m, object.n, kind.space)
                                            : kind.space > 0 && ground.canBuild(object.m, object.n, kind.space);
        if (!fits || reachedLevel < 1 || reachedLevel > kind.maxLevel) {
            throw std::runtime_error(
                fmt::format("a level {} {} cannot stand at {}, {}", object.level, object.name, object.m, object.n));
        }
        ground.take(object.m, object.n, kind.space);
    }
}

std::optional<std::string> flawOfSavedTown(const Config& config, const Town& town) {
    // Counts bases by name at whatever level, so one with a bad level is reported further down as
    // such and not as missing.
    const auto bases = std::ranges::count(town, "base", &Building::name);
    if (bases == 0) return "has no base";
    if (bases > 1) return fmt::format("has {} bases", bases);
    for (const Building& object : town) {
        // Every request that meets an unknown name refuses it.
        const Kind* kind = config.find(object.name);
        if (!kind) continue;
        // Only the edges of the map are tested here; overlaps and the buildable area are left to
        // checkTown().
        if (std::min(object.m, object.n) < 0 || std::max(object.m, object.n) > kMapSide - kind->space)
            return fmt::format("has the {} at {}, {}, off the map", object.name, object.m, object.n);
        // Raids, stores and producers look a building's level up in its table; an obstacle's or ornament's, nothing.
        if (!kind->isBuilding()) continue;
        // Only a building under construction stands at level 0, and the base is never built anew.
        const int lowest = object.name == "base" ? 1 : 0;
        // An upgrade counts as the level it leads to, because finishing it will look that level
        // up. With a highest level of 10, a building at 10 with a job under way is a flaw.
        const int reached = object.level + (object.finishTime ? 1 : 0);
        if (object.level < lowest || reached > kind->maxLevel) {
            return fmt::format("has the {} at {}, {} of level {}{}, which its kind does not have (1 to {})",
                               object.name, object.m, object.n, object.level,
                               reached == object.level ? "" : fmt::format(" going on to {}", reached), kind->maxLevel);
        }
    }
    return std::nullopt;
}

}  // namespace server
