/*
 * Keeps sorted views of the players and clans, so that rankings, clan members, name checks and the
 * search for opponents need no walk over all records. Each player is reduced to a listing, and an
 * update compares the old listing with the new one and files him afresh only in the views that
 * differ. Players who can be attacked only later wait by time and move to pools as the clock is
 * swept forward. The reads do not catch up with the tables themselves, so catchUp() or
 * catchUpClans() has to come first. A change broken off by an exception leaves the index marked
 * stale, and the next catch-up builds it anew.
 */
#include "state/WorldIndex.h"

#include <algorithm>

#include "common/ClientKey.h"
#include "state/Building.h"

namespace server {
namespace {

template <class Ranking>
std::vector<std::string> firstOf(const Ranking& ranking, std::size_t count) {
    std::vector<std::string> ids;
    for (auto each = ranking.begin(); each != ranking.end() && ids.size() < count; ++each) ids.push_back(each->second);
    return ids;
}

/// Up to `most` of those due by `now`, the first first.
std::vector<std::string> dueBy(const std::set<std::pair<Seconds, std::string>>& dues, Seconds now, std::size_t most) {
    std::vector<std::string> due;
    // The pairs sort by time first, so the first one later than `now` ends the walk: of dues at
    // 10, 20 and 30, two come back at 20.
    for (auto each = dues.begin(); each != dues.end() && each->first <= now && due.size() < most; ++each)
        due.push_back(each->second);
    return due;
}

}  // namespace

// Pairs a test of whether two listings are filed alike with the method that files them. Whatever
// field the method reads from the listing must be compared in its test, or a change of that field
// would leave the old entry behind. Fields that play no part are passed over, such as the trophies
// of a player who is not registered.
const WorldIndex::Part WorldIndex::kParts[] = {
    {[](const Listing& one, const Listing& other) {
         return one.registered == other.registered && (!one.registered || one.cups == other.cups);
     },
     &WorldIndex::fileRanked},
    {[](const Listing& one, const Listing& other) {
         return one.registered == other.registered &&
                (!one.registered || std::tie(one.resident, one.cups) == std::tie(other.resident, other.cups));
     },
     &WorldIndex::fileByCups},
    {[](const Listing& one, const Listing& other) {
         return one.clanId == other.clanId && (one.clanId.empty() || one.cups == other.cups);
     },
     &WorldIndex::fileMember},
    {[](const Listing& one, const Listing& other) {
         return one.registered == other.registered &&
                (!one.registered || std::tie(one.resident, one.baseLevel, one.unguardedFrom) ==
                                        std::tie(other.resident, other.baseLevel, other.unguardedFrom));
     },
     &WorldIndex::fileOpen},
    {[](const Listing& one, const Listing& other) {
         return one.attacking == other.attacking && (!one.attacking || one.onlineUntil == other.onlineUntil);
     },
     &WorldIndex::fileAttack},
    {[](const Listing& one, const Listing& other) {
         return std::tie(one.attackLapses, one.lapseNetwork) == std::tie(other.attackLapses, other.lapseNetwork);
     },
     &WorldIndex::fileLapsing},
};

template <class Change>
void WorldIndex::changing(Change change) {
    // An exception in the change skips the reset below, so the mark stays and a half-made change
    // is never built upon.
    stale_ = true;
    change();
    stale_ = false;
}

void WorldIndex::build(const Table<Player>& players, const Table<Clan>& clans, Seconds now) {
    *this = {};
    // Those open go straight to their pools, so that the first search after a start sorts nobody.
    sweptTo_ = now;
    changing([&] {
        // With the players first, each clan enters the ranking once, with its full tally; until it
        // has a name here, rerank() leaves it alone.
        for (const auto& [id, player] : players.all()) updatePlayer(id, &player);
        for (const auto& [id, clan] : clans.all()) updateClan(id, &clan);
    });
}

void WorldIndex::catchUp(const Table<Player>& players, const Table<Clan>& clans) {
    // The time is passed by value, so it outlives the reset of the whole index that build() begins
    // with.
    if (stale_) return build(players, clans, sweptTo_);
    changing([&] {
        players.forEachTouched([this](const std::string& id, const Player* player) { updatePlayer(id, player); });
        clans.forEachTouched([this](const std::string& id, const Clan* clan) { updateClan(id, clan); });
    });
}

// Touched players are left unfiled here unless the index was stale, so tallies, rankings and pools
// may lag until catchUp(); only the names and their numbers are up to date afterwards.
void WorldIndex::catchUpClans(const Table<Player>& players, const Table<Clan>& clans) {
    if (stale_) return build(players, clans, sweptTo_);
    changing([&] { clans.forEachTouched([this](const std::string& id, const Clan* clan) { updateClan(id, clan); }); });
}

// The reference points into the index and is good only until the members change. A clan without
// members has no entry, hence the shared empty set.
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

std::vector<std::string> WorldIndex::bestPlayers(std::size_t count) const { return firstOf(playerRanking_, count); }

std::vector<std::string> WorldIndex::bestClans(std::size_t count) const { return firstOf(clanRanking_, count); }

bool WorldIndex::isClanNameTaken(const std::string& name) const {
    // An empty id sorts before any other, so this lands on the first clan of that name if there is
    // one.
    const auto next = names_.lower_bound({name, ""});
    return next != names_.end() && next->first == name;
}

std::vector<std::string> WorldIndex::nearestInCups(int cups, std::size_t count,
                                                   const std::unordered_set<std::string>& passedOver) const {
    std::vector<std::string> nearest;
    // The groups are walked in turn, so the second only fills the places that the first left.
    for (const auto& group : byCups_) {
        // Those at or above the trophies from `above` on, those below them before `below`; each step takes those at
        // the next distance on both sides, by id.
        auto above = group.lower_bound(cups), below = above;
        while (nearest.size() < count && (above != group.end() || below != group.begin())) {
            // Widened to 64 bits so that the difference cannot overflow. A side that has run out
            // counts as infinitely far; the loop's condition rules out that both have, so the side
            // taken below always has an entry to read. Around 100, trophies of 95 and 105 are both
            // 5 away and are taken in one step, before 110.
            const std::int64_t up = above == group.end() ? INT64_MAX : std::int64_t(above->first) - cups;
            const std::int64_t down = below == group.begin() ? INT64_MAX : cups - std::int64_t(std::prev(below)->first);
            const auto aboveEnd = up <= down ? group.upper_bound(above->first) : above;
            const auto belowBegin = down <= up ? group.lower_bound(std::prev(below)->first) : below;
            // Merges the two ranges by id. Within each the trophies are equal, so its ids already
            // ascend.
            for (auto one = above, other = belowBegin; nearest.size() < count && (one != aboveEnd || other != below);) {
                const bool takesAbove = other == below || (one != aboveEnd && one->second < other->second);
                const std::string& id = (takesAbove ? one++ : other++)->second;
                if (!passedOver.contains(id)) nearest.push_back(id);
            }
            above = aboveEnd;
            below = belowBegin;
        }
    }
    return nearest;
}

std::size_t WorldIndex::countOpen(const Choice& choice, Seconds now) {
    const auto [pools, passedOver] = poolsOf(choice, now);
    std::size_t count = 0;
    for (const Ids* pool : pools) count += pool->size();
    // The subtraction cannot go below zero, since poolsOf() keeps only those passed over who are
    // in one of the pools, and each of them once. Pools of 5 and 3 with 2 passed over give 6.
    return count - passedOver.size();
}

namespace {

/// The id at that place among all of the pools, which hold none in common.
template <class Ids>
const std::string& nthOfAll(const std::vector<const Ids*>& pools, std::size_t place) {
    for (const Ids* pool : pools) {
        // Its ids stand in the whole order as they stand in it, so the place of each grows with its place in it.
        std::size_t low = 0, high = pool->size();
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            const std::string& id = *pool->find_by_order(middle);
            std::size_t whole = middle;
            for (const Ids* other : pools) {
                if (other != pool) whole += other->order_of_key(id);
            }
            if (whole == place) return id;
            if (whole < place) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
    }
    // Reached when the place is not below the number of ids in all the pools together.
    throw std::out_of_range("no id at that place of the pools");
}

}  // namespace

// The place must be below what countOpen() gives for the same choice and time. Among a, b, c and d
// with b passed over, place 1 first finds b, then moves on by one to c, where the count stays at
// one and the search ends.
std::string WorldIndex::nthOpen(const Choice& choice, Seconds now, std::size_t place) {
    const auto [pools, passedOver] = poolsOf(choice, now);
    // The id at the place plus as many as are passed over up to it; the count of those only grows as it moves on, and
    // it stops at the first that is not passed over.
    std::string id = nthOfAll(pools, place);
    for (;;) {
        const auto upTo = std::ranges::upper_bound(passedOver, id) - passedOver.begin();
        std::string next = nthOfAll(pools, place + upTo);
        if (next == id) return id;
        id = std::move(next);
    }
}

bool WorldIndex::isUnderAttack(const std::string& id, Seconds now, const std::string& except) const {
    const auto held = players_.find(id);
    const auto attackers = attackers_.find(id);
    if (held == players_.end() || held->second.resident || attackers == attackers_.end()) return false;
    // Only one of them can be the one left out, so the two whose games go last tell.
    int looked = 0;
    for (auto each = attackers->second.rbegin(); each != attackers->second.rend() && looked < 2; ++each, ++looked) {
        // They are walked from the latest end backwards, so once one game has gone silent, the
        // rest have too.
        if (each->first <= now) return false;
        if (each->second != except) return true;
    }
    return false;
}

std::vector<std::string> WorldIndex::lapsedAttacks(Seconds now, std::size_t most) const {
    return dueBy(lapsing_, now, most);
}

std::vector<std::string> WorldIndex::lapsedAttacksOf(const std::string& network, Seconds now, std::size_t most) const {
    const auto lapsing = lapsingOn_.find(network);
    return lapsing == lapsingOn_.end() ? std::vector<std::string>{} : dueBy(lapsing->second, now, most);
}

WorldIndex::Listing WorldIndex::listingOf(const Player& player) {
    // A campaign level is no player's, and nobody attacks himself.
    const bool attacksPlayer = player.attack && !player.attack->mission && player.attack->defenderId != player.id;
    // Copies what the filing needs, so that a player can still be taken out under his old keys
    // after his record has changed.
    return {.registered = player.registered,
            .resident = player.residentSeed.has_value(),
            .cups = player.cups,
            .baseLevel = baseLevel(player.town),
            .clanId = player.clan ? player.clan->clanId : "",
            .unguardedFrom = player.unguardedFrom(),
            .attacking = attacksPlayer ? std::optional(player.attack->defenderId) : std::nullopt,
            .onlineUntil = player.onlineUntil(),
            .attackLapses = player.attackLapsesAt(),
            .lapseNetwork = player.attack ? ClientKey::of(player.attack->shownTo).network : ""};
}

// A null player means that the record is gone. Both a missing record and a new one are compared as
// the default listing, so arrival, change and departure all take the same path.
void WorldIndex::updatePlayer(const std::string& id, const Player* player) {
    static const Listing kNowhere;
    const auto held = players_.find(id);
    const Listing& before = held == players_.end() ? kNowhere : held->second;
    const Listing now = player ? listingOf(*player) : kNowhere;
    for (const Part& part : kParts) {
        if (part.same(before, now)) continue;
        (this->*part.file)(id, before, false);
        (this->*part.file)(id, now, true);
    }
    if (!player) {
        if (held != players_.end()) players_.erase(held);
    } else if (held != players_.end()) {
        // Replaced only after the parts are done, since `before` refers to this very listing and
        // they erase by what it says.
        held->second = now;
    } else {
        players_.emplace(id, now);
    }
}

void WorldIndex::updateClan(const std::string& id, const Clan* clan) {
    const auto held = clanNames_.find(id);
    if (held != clanNames_.end()) {
        // The name is all that is kept from a clan's own record; its trophies come in through its
        // members.
        if (clan && clan->name == held->second) return;
        names_.erase({held->second, id});
        // Numbers are entered once per name, not per clan, so they go only with the last clan that
        // bears it. The clan's own entry has to be out of the names by then, or the name would
        // always seem taken.
        if (!isClanNameTaken(held->second)) numbered_.remove(held->second);
        // The erasure needs the exact sum under which the clan is ranked; rerank() keeps that
        // equal to the tally.
        clanRanking_.erase({tallyOf(id).cups, id});
        clanNames_.erase(held);
        clanIds_.erase(id);
    }
    if (!clan) return;
    // Asked before the clan's own name is entered, for the same reason as in the removal above.
    if (!isClanNameTaken(clan->name)) numbered_.add(clan->name);
    names_.emplace(clan->name, id);
    clanRanking_.emplace(tallyOf(id).cups, id);
    clanNames_.emplace(id, clan->name);
    clanIds_.insert(id);
}

void WorldIndex::fileRanked(const std::string& id, const Listing& listing, bool in) {
    if (!listing.registered) return;
    if (in) {
        playerRanking_.emplace(listing.cups, id);
    } else {
        playerRanking_.erase({listing.cups, id});
    }
}

void WorldIndex::fileByCups(const std::string& id, const Listing& listing, bool in) {
    if (!listing.registered) return;
    // This order puts people before residents in nearestInCups().
    auto& group = byCups_[listing.resident ? 1 : 0];
    if (in) {
        group.emplace(listing.cups, id);
    } else {
        group.erase({listing.cups, id});
    }
}

void WorldIndex::fileMember(const std::string& id, const Listing& listing, bool in) {
    if (listing.clanId.empty()) return;
    Members& members = members_[listing.clanId];
    const int before = members.cups;
    if (in) {
        members.ids.insert(id);
        members.cups += listing.cups;
    } else {
        members.ids.erase(id);
        members.cups -= listing.cups;
    }
    // Must come before the entry is erased, which would end `members`. A clan that has lost its
    // last member is ranked at 0, the sum that tallyOf() gives without an entry.
    rerank(listing.clanId, before, members.cups);
    if (members.ids.empty()) members_.erase(listing.clanId);
}

// A player is filed under the time from which he is open as it stands when he is filed. Whatever moves that time takes
// him out first and files him again after, so that he is always found where he was filed.
void WorldIndex::fileOpen(const std::string& id, const Listing& listing, bool in) {
    if (!listing.registered) return;
    const Pool pool{listing.resident, listing.baseLevel};
    const Seconds from = openFrom(id, listing);
    if (!in) {
        // A sweep may have moved him since he was filed, so he is erased from both places; where
        // he is not, that does nothing.
        closed_.erase({from, id});
        if (const auto open = open_.find(pool); open != open_.end()) open->second.erase(id);
    } else if (from <= sweptTo_) {
        // The bound counts as open: swept to 1000, a player open from 1000 goes into his pool, and
        // one open from 1001 has to wait.
        open_[pool].insert(id);
    } else {
        closed_.emplace(from, id);
    }
}

void WorldIndex::fileAttack(const std::string& id, const Listing& listing, bool in) {
    if (!listing.attacking) return;
    const std::string& defenderId = *listing.attacking;
    // The defender's listing is his own as it stands, since his record is not the one being filed.
    const auto defender = players_.find(defenderId);
    if (defender != players_.end()) fileOpen(defenderId, defender->second, false);
    // Entered even if the defender has no listing yet, so that openFrom() takes the attack into
    // account once he is filed.
    auto& attackers = attackers_[defenderId];
    if (in) {
        attackers.emplace(listing.onlineUntil, id);
    } else {
        attackers.erase({listing.onlineUntil, id});
        // An empty set must not stay, because openFrom() reads the last entry of whatever set it
        // finds.
        if (attackers.empty()) attackers_.erase(defenderId);
    }
    // A defender unguarded from 500 whose attacker counts as online until 620 is now filed under
    // 620, and under 500 again when that attacker is taken out.
    if (defender != players_.end()) fileOpen(defenderId, defender->second, true);
}

void WorldIndex::fileLapsing(const std::string& id, const Listing& listing, bool in) {
    if (!listing.attackLapses) return;
    const std::pair<Seconds, std::string> due(*listing.attackLapses, id);
    if (in) {
        lapsing_.insert(due);
        // The same pair stands in both sets, so that either can be read in order of time by
        // itself; the removal below has to clear both.
        lapsingOn_[listing.lapseNetwork].insert(due);
    } else {
        lapsing_.erase(due);
        const auto onNetwork = lapsingOn_.find(listing.lapseNetwork);
        if (onNetwork == lapsingOn_.end()) return;
        onNetwork->second.erase(due);
        if (onNetwork->second.empty()) lapsingOn_.erase(onNetwork);
    }
}

Seconds WorldIndex::openFrom(const std::string& id, const Listing& listing) const {
    // Attacks do not close a resident, who can thus be attacked by several at once;
    // isUnderAttack() leaves him out likewise.
    if (listing.resident) return listing.unguardedFrom;
    const auto attackers = attackers_.find(id);
    if (attackers == attackers_.end()) return listing.unguardedFrom;
    // The set sorts by the end of being online, so its last entry is the attacker who holds him
    // closed the longest.
    return std::max(listing.unguardedFrom, attackers->second.rbegin()->first);
}

void WorldIndex::rerank(const std::string& clanId, int before, int after) {
    // A clan without a name here is not ranked; updateClan() ranks it by its tally when it comes
    // in.
    if (before == after || !clanNames_.contains(clanId)) return;
    clanRanking_.erase({before, clanId});
    clanRanking_.emplace(after, clanId);
}

void WorldIndex::sweep(Seconds now) {
    if (now < sweptTo_) {
        // The clock has gone back, as a system's clock may be set: some that were open are not yet again.
        open_.clear();
        closed_.clear();
        // Set before the players are filed again, as fileOpen() sorts them into open and closed by
        // it.
        sweptTo_ = now;
        for (const auto& [id, listing] : players_) fileOpen(id, listing, true);
        return;
    }
    sweptTo_ = now;
    while (!closed_.empty() && closed_.begin()->first <= now) {
        const std::string& id = closed_.begin()->second;
        const Listing& listing = players_.at(id);
        // Inserted before the erasure, since `id` refers into the entry that is erased next. Swept
        // to 1060, those due at 1030 and 1060 move, and one due at 1061 stays.
        open_[{listing.resident, listing.baseLevel}].insert(id);
        closed_.erase(closed_.begin());
    }
}

// Sweeps up to `now`, then gathers the pools of the chosen levels and those passed over who stand
// in them. The pointers lead into the index, so they are to be used before anything is filed
// again.
std::pair<std::vector<const WorldIndex::Ids*>, std::vector<std::string>> WorldIndex::poolsOf(const Choice& choice,
                                                                                             Seconds now) {
    changing([&] { sweep(now); });
    std::vector<const Ids*> pools;
    std::vector<int> levels = choice.baseLevels;
    std::ranges::sort(levels);
    // A level named twice would have its pool counted twice, and nthOfAll() needs pools that share
    // no id.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const int level : levels) {
        // Looked up without inserting, so that asking for a level nobody has leaves no empty pool
        // behind.
        if (const auto pool = open_.find({choice.residents, level}); pool != open_.end())
            pools.push_back(&pool->second);
    }
    std::vector<std::string> passedOver;
    for (const std::string& id : choice.passedOver) {
        const bool isIn = std::ranges::any_of(pools, [&id](const Ids* pool) { return pool->find(id) != pool->end(); });
        if (isIn) passedOver.push_back(id);
    }
    // nthOpen() finds by halves how many of these come up to an id, which needs them in order and
    // without doubles.
    std::ranges::sort(passedOver);
    passedOver.erase(std::unique(passedOver.begin(), passedOver.end()), passedOver.end());
    return {std::move(pools), std::move(passedOver)};
}

}  // namespace server
