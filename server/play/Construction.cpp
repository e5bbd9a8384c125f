/*
 * Tests a new object against the allowed number, the base level and the free ground, and only then
 * adds it to the town and starts its job, so a refusal leaves the town as it was.
 */
#include "play/Construction.h"

#include <algorithm>

#include "common/Refusal.h"
#include "play/Schedule.h"
#include "play/Town.h"

namespace server {

void placeObject(const Context& context, Player& player, const Kind& kind, int m, int n) {
    const Config& config = context.config;
    const auto owned = std::ranges::count(player.town, kind.name, &Building::name);
    // A kind without a footprint is refused here, whatever number is allowed.
    require(kind.space > 0 && owned < config.allowed(kind, baseLevel(player.town)), "数量已达上限");
    requireBaseLevel(player, kind, 1);
    require(Ground(config, player.town).canBuild(m, n, kind.space), "这里不能建造");
    startJob(config, player, player.town.emplace_back(Building{kind.name, m, n, 0}), context.now);
}

void requireBaseLevel(const Player& player, const Kind& kind, int level) {
    require(baseLevel(player.town) >= kind.number(level, "base_level"), "主基地等级不足");
}

}  // namespace server
