/*
 * Lays out a whole base from a recipe: the main base in the middle, then walls from a plan, rings
 * of buildings from the centre outwards, a pair of ornaments and last the obstacles. Up to the
 * obstacles, put() records each object in the town and in the occupancy grids that later searches
 * read, so earlier steps get the inner places. The random choices share one seeded Chance, so
 * adding or moving a draw changes the bases that existing recipes give.
 */
#include "play/TownGenerator.h"

#include <nlohmann/json.hpp>

#include "play/Town.h"
#include "play/TownPlans.h"

namespace server {
namespace {

/// In half tiles.
constexpr int kCentre = kMapSide;
constexpr int kGemLikelihood = 50, kMostGems = 6;

/// From the middle outwards; within a ring the order is drawn.
struct Ring {
    std::vector<std::string> names;
    bool keepsDistance;
};

const Ring kRings[] = {
    {{"cannon", "x_tower", "antiaircraft_gun", "ally_fort", "fire_tower"}, false},
    {{"iron_plant", "oil_refinery", "twomode_gun", "machine_gun"}, false},
    {{"hero_altar", "laboratory", "special_house", "iron_ore", "oil_field"}, true},
    {{"barracks", "camp"}, true},
    {{"builder"}, true},
};

using Tile = std::pair<int, int>;

/// Lays a base out from the middle, in pairs that mirror each other.
class Planner {
public:
    // The draw for roundness_ needs chance_ to be initialised first, which holds because chance_
    // is declared before it.
    Planner(const Config& config, const TownRecipe& recipe)
        : config_(config), recipe_(recipe), chance_(recipe.seed), roundness_(chance_.between(0, 2)) {}

    Town plan() {
        const Kind& base = config_.kind("base");
        put(base, recipe_.baseLevel, {(kCentre - base.space) / 2, (kCentre - base.space) / 2});
        buildWalls();
        // A copy, since the shuffle reorders the names.
        for (Ring ring : kRings) {
            chance_.shuffle(ring.names);
            buildRing(ring);
        }
        decorate();
        for (int count = chance_.between(14, 24); count > 0; --count) growObstacle(config_, town_, chance_);
        return town_;
    }

private:
    // Rounds up, so that any strength above 0 leaves at least one of what is allowed: 3 at 50
    // percent gives (150 + 99) / 100 = 2.
    int scaled(int most) const { return (most * recipe_.strength + 99) / 100; }

    // Climbs until the next level asks for more than the recipe's base level, then scales: a
    // highest level of 5 at strength 50 gives 3.
    int levelOf(const Kind& kind) const {
        int highest = 1;
        while (highest < kind.maxLevel && kind.number(highest + 1, "base_level") <= recipe_.baseLevel) ++highest;
        return scaled(highest);
    }

    int countOf(const Kind& kind) const {
        if (kind.name == "builder") return recipe_.baseLevel < 4 ? 2 : 4;
        if (kind.name == "ally_fort") return recipe_.baseLevel < 3 ? 0 : 1;
        return scaled(config_.allowed(kind, recipe_.baseLevel));
    }

    std::string drawWallPlan() {
        const std::size_t allowed = config_.allowed(config_.kind("wall"), recipe_.baseLevel);
        std::vector<std::string> suitable;
        for (const auto& [name, outlines] : config_.table("wall_plans").items()) {
            const std::size_t walls = readWalls(outlines, 1).size();
            // A plan suits if it uses between half and all of the allowed walls: 50 to 100 when
            // 100 are allowed.
            if (walls <= allowed && 2 * walls >= allowed) suitable.push_back(name);
        }
        // "none" is looked up in the table like a drawn name, so it has to be a key there.
        return suitable.empty() ? "none" : chance_.pick(suitable);
    }

    void buildWalls() {
        const Kind& kind = config_.kind("wall");
        const std::string plan = recipe_.wallPlan.empty() ? drawWallPlan() : recipe_.wallPlan;
        for (const Building& wall : readWalls(config_.table("wall_plans").at(plan), levelOf(kind))) {
            put(kind, wall.level, {wall.m, wall.n});
        }
    }

    // A pair of each kind in turn, so that no kind takes all the best places.
    void buildRing(const Ring& ring) {
        // done counts the buildings asked for, not those built: a count of 5 is asked for as 2, 2
        // and 1. The loop ends after a round that places nothing.
        for (int done = 0, placed = 1; placed > 0; done += 2) {
            placed = 0;
            for (const std::string& name : ring.names) {
                const Kind& kind = config_.kind(name);
                const int wanted = std::min(2, countOf(kind) - done);
                if (wanted > 0) placed += build(kind, wanted, ring.keepsDistance);
            }
        }
    }

    void decorate() {
        std::vector<const Kind*> ornaments;
        for (const char* name : {"torch_1", "torch_2", "flag_skull", "straw_1"})
            ornaments.push_back(&config_.kind(name));
        build(*chance_.pick(ornaments), 2, true);
    }

    /// Builds one, or two across the middle from each other; returns how many found room.
    int build(const Kind& kind, int count, bool keepsDistance) {
        const int side = kind.space;
        int built = 0;
        std::optional<Tile> spot;
        for (; built < count; ++built) {
            // Half a turn about the middle: side 3 at corner 10 covers 10 to 12, and its partner
            // at 46 - 3 - 10 = 33 covers 33 to 35.
            if (spot) spot = Tile(kCentre - side - spot->first, kCentre - side - spot->second);
            if (!spot || !fits(*spot, side, keepsDistance)) spot = nearestSpot(side, keepsDistance);
            if (!spot) spot = nearestSpot(side, false);
            if (!spot) break;
            put(kind, levelOf(kind), *spot);
        }
        return built;
    }

    // The margin is tested against buildings_, which leaves walls out, so a building that keeps
    // its distance may still touch a wall.
    bool fits(Tile spot, int side, bool keepsDistance) const {
        const auto [m, n] = spot;
        return ground_.canBuild(m, n, side) && (!keepsDistance || buildings_.isFree(m - 1, n - 1, side + 2));
    }

    std::optional<Tile> nearestSpot(int side, bool keepsDistance) {
        std::optional<Tile> best;
        int bestScore = 0;
        for (int m = kFirstBuildable; m <= kLastBuildable; ++m) {
            for (int n = kFirstBuildable; n <= kLastBuildable; ++n) {
                const int across = std::abs(2 * m + side - kCentre), down = std::abs(2 * n + side - kCentre);
                const int distance = 4 * std::max(across, down) + roundness_ * std::min(across, down);
                if ((best && 4 * distance > bestScore) || !fits({m, n}, side, keepsDistance)) continue;
                // Distances are whole numbers, so the draw only settles ties: 30 scores 120 to
                // 123, below the 124 that 31 starts from.
                const int score = 4 * distance + chance_.between(0, 3);
                if (best && score >= bestScore) continue;
                best = {m, n};
                bestScore = score;
            }
        }
        return best;
    }

    void put(const Kind& kind, int level, Tile spot) {
        const auto [m, n] = spot;
        town_.push_back({kind.name, m, n, level});
        ground_.take(m, n, kind.space);
        if (kind.type != "wall") buildings_.take(m, n, kind.space);
    }

    const Config& config_;
    const TownRecipe& recipe_;
    Chance chance_;
    /// 0 makes a square base, 2 a round one.
    int roundness_;
    Town town_;
    Ground ground_, buildings_;
};

}  // namespace

Town generateTown(const Config& config, const TownRecipe& recipe) { return Planner(config, recipe).plan(); }

void growObstacle(const Config& config, Town& town, Chance& chance) {
    std::vector<const Kind*> obstacles;
    for (const Kind& kind : config.kinds()) {
        if (kind.isObstacle()) obstacles.push_back(&kind);
    }
    const Kind& kind = *chance.pick(obstacles);
    const Ground ground(config, town);
    // Obstacles may cover tiles 3 to 42, slightly beyond the buildable ones; with a space of 2 the
    // corner runs from 3 to 41.
    const int first = kFirstBuildable - 2, last = kLastBuildable + 3 - kind.space;
    for (int tries = 20; tries > 0; --tries) {
        const int m = chance.between(first, last), n = chance.between(first, last);
        if (!ground.isFree(m - 1, n - 1, kind.space + 2)) continue;
        const bool hidesGems = chance.percent(kGemLikelihood + statueEffect(config, town, "statue_vtl"));
        town.push_back({.name = kind.name, .m = m, .n = n, .gems = hidesGems ? chance.between(1, kMostGems) : 0});
        return;
    }
}

}  // namespace server
