// The rankings of players and of clans, by trophies.
#include "play/Request.h"
#include "play/Views.h"

namespace server {
namespace {

// The longest list that either ranking sends.
constexpr std::size_t kLength = 100;

// The sender's own row is recognised by address, not by id, so request.player has to be the
// world's own object and not a copy. A sender outside the list has no marked row.
Json playerRanking(Request& request) {
    Json rows = Json::array();
    for (const Player* player : request.world.bestPlayers(kLength))
        rows.emplace_back(playerRow(request.world, *player))["self"] = player == &request.player;
    return {{"top_players", rows}};
}

// Takes its order from bestClans() and, unlike the players' list, marks no row as the sender's.
Json clanRanking(Request& request) {
    Json rows = Json::array();
    for (const Clan* clan : request.world.bestClans(kLength)) rows.push_back(clanRow(request.world, *clan));
    return {{"top_clans", rows}};
}

}  // namespace

Methods rankingMethods() {
    return {
        {"attack.rank", {playerRanking}},
        {"attack.clan_rank", {clanRanking}},
    };
}

}  // namespace server
