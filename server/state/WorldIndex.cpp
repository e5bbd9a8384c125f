#include "state/WorldIndex.h"

namespace server {

void WorldIndex::build(const Table<Player>& players, const Table<Clan>& clans) {
    *this = {};
    for (const auto& [id, player] : players.all()) updatePlayer(id, &player);
    for (const auto& [id, clan] : clans.all()) updateClan(id, &clan);
}

void WorldIndex::catchUp(const Table<Player>& players, const Table<Clan>& clans) {
    players.forEachTouched([this](const std::string& id, const Player* player) { updatePlayer(id, player); });
    clans.forEachTouched([this](const std::string& id, const Clan* clan) { updateClan(id, clan); });
}

void WorldIndex::update(const Table<Player>& players, const Table<Clan>& clans,
                        const std::vector<std::string>& playerIds, const std::vector<std::string>& clanIds) {
    for (const std::string& id : playerIds) updatePlayer(id, players.find(id));
    for (const std::string& id : clanIds) updateClan(id, clans.find(id));
}

const std::set<std::string>& WorldIndex::membersOf(const std::string& clanId) const {
    static const std::set<std::string> kNone;
    const auto found = members_.find(clanId);
    return found == members_.end() ? kNone : found->second.ids;
}

WorldIndex::Tally WorldIndex::tallyOf(const std::string& clanId) const {
    const auto found = members_.find(clanId);
    if (found == members_.end()) return {};
    return {static_cast<int>(found->second.ids.size()), found->second.cups};
}

namespace {

template <class Ranking>
std::vector<std::string> firstOf(const Ranking& ranking, std::size_t count) {
    std::vector<std::string> ids;
    for (auto each = ranking.begin(); each != ranking.end() && ids.size() < count; ++each) ids.push_back(each->second);
    return ids;
}

}  // namespace

std::vector<std::string> WorldIndex::bestPlayers(std::size_t count) const { return firstOf(playerRanking_, count); }

std::vector<std::string> WorldIndex::bestClans(std::size_t count) const { return firstOf(clanRanking_, count); }

bool WorldIndex::isClanNameTaken(const std::string& name) const {
    const auto next = names_.lower_bound({name, ""});
    return next != names_.end() && next->first == name;
}

void WorldIndex::updatePlayer(const std::string& id, const Player* player) {
    const auto held = players_.find(id);
    if (!player) {
        if (held == players_.end()) return;
        unlist(id, held->second);
        players_.erase(held);
        return;
    }
    const Listing now{player->registered, player->cups, player->clan ? player->clan->clanId : ""};
    if (held != players_.end()) {
        if (held->second == now) return;
        unlist(id, held->second);
        held->second = now;
    } else {
        players_.emplace(id, now);
    }
    list(id, now);
}

void WorldIndex::updateClan(const std::string& id, const Clan* clan) {
    const auto held = clanNames_.find(id);
    if (held != clanNames_.end()) {
        if (clan && clan->name == held->second) return;
        names_.erase({held->second, id});
        clanRanking_.erase({tallyOf(id).cups, id});
        clanNames_.erase(held);
    }
    if (!clan) return;
    names_.emplace(clan->name, id);
    clanRanking_.emplace(tallyOf(id).cups, id);
    clanNames_.emplace(id, clan->name);
}

void WorldIndex::list(const std::string& id, const Listing& listing) {
    if (listing.registered) playerRanking_.emplace(listing.cups, id);
    if (listing.clanId.empty()) return;
    Members& members = members_[listing.clanId];
    members.ids.insert(id);
    members.cups += listing.cups;
    rerank(listing.clanId, members.cups - listing.cups, members.cups);
}

void WorldIndex::unlist(const std::string& id, const Listing& listing) {
    if (listing.registered) playerRanking_.erase({listing.cups, id});
    if (listing.clanId.empty()) return;
    const auto members = members_.find(listing.clanId);
    members->second.ids.erase(id);
    members->second.cups -= listing.cups;
    rerank(listing.clanId, members->second.cups + listing.cups, members->second.cups);
    if (members->second.ids.empty()) members_.erase(members);
}

void WorldIndex::rerank(const std::string& clanId, int before, int after) {
    if (before == after || !clanNames_.contains(clanId)) return;
    clanRanking_.erase({before, clanId});
    clanRanking_.emplace(after, clanId);
}

}  // namespace server
