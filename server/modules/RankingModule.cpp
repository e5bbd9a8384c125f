// The rankings of players and of clans, by trophies.
#include "core/Request.h"
#include "play/Views.h"

namespace server {
namespace {

constexpr std::size_t kLength = 100;

Json best(std::vector<Json> rows, const char* figure) {
    std::ranges::stable_sort(rows, std::greater(), [figure](const Json& row) { return row[figure].get<int>(); });
    rows.resize(std::min(rows.size(), kLength));
    return rows;
}

Json playerRanking(Request& request) {
    std::vector<Json> rows;
    for (const auto& [id, player] : request.world.players.all()) {
        if (player.registered) rows.emplace_back(playerRow(request.world, player))["self"] = id == request.player.id;
    }
    return {{"top_players", best(std::move(rows), "cup")}};
}

Json clanRanking(Request& request) {
    std::vector<Json> rows;
    for (const auto& [id, clan] : request.world.clans.all()) rows.push_back(clanRow(request.world, clan));
    return {{"top_clans", best(std::move(rows), "total_cup")}};
}

}  // namespace

Methods rankingMethods() {
    return {
        {"attack.rank", {playerRanking}},
        {"attack.clan_rank", {clanRanking}},
    };
}

}  // namespace server
