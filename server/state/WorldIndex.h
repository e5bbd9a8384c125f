#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "state/Clan.h"
#include "state/NumberedNames.h"
#include "state/Player.h"
#include "store/Table.h"

namespace server {

/// What the requests that look across the whole world read, kept in step with the records: each clan's members and
/// their trophies, the players and the clans in the order of the rankings, the clans' names and the numbers they end
/// in, the players by trophies, those that may be attacked by kind and base level, and the attacks under way on each
/// player. A request then costs what its answer holds, not what the world holds. A record may change at any moment of
/// a transaction through the pointer that Table::edit() gave, so each read first looks again at every record that the
/// running transaction has touched; a transaction touches few. Those that may be attacked are sorted out as the
/// records are read in, and again as time passes, at the first read after each player's time has come. A change of its
/// lists that fails part of the way, as when memory runs out, leaves it stale: the next catch-up builds it afresh.
///
/// A player may not be attacked while his game is online, while his shield holds, or while another attacks him from a
/// game that is online: a second attacker would be promised the same loot. An attacker whose game has gone silent
/// holds him no longer, and a heartbeat holds him again. Residents may be attacked by any number at once.
class WorldIndex {
public:
    struct Tally {
        int members = 0, cups = 0;
    };
    /// Registered players of the computer's or not, at some base levels, less some by id.
    struct Choice {
        bool residents = false;
        std::vector<int> baseLevels;
        std::vector<std::string> passedOver;
    };

    /// Forgets what it held and reads every record, sorting out those that may be attacked at `now`.
    void build(const Table<Player>& players, const Table<Clan>& clans, Seconds now);
    /// Brings in the records that the running transaction has touched, as they stand now; once it is undone, as they
    /// stood before it.
    void catchUp(const Table<Player>& players, const Table<Clan>& clans);
    /// The same for the clans alone, which is all that their names need; the players only if it is stale.
    void catchUpClans(const Table<Player>& players, const Table<Clan>& clans);

    /// By id: the players whose membership names that clan, whether or not it stands.
    const std::set<std::string>& membersOf(const std::string& clanId) const;
    Tally tallyOf(const std::string& clanId) const;
    /// The registered players by trophies, the most first and those alike by id; up to `count` of them.
    std::vector<std::string> bestPlayers(std::size_t count) const;
    /// The clans by their members' trophies all told, in the same order.
    std::vector<std::string> bestClans(std::size_t count) const;
    bool isClanNameTaken(const std::string& name) const;
    /// Of the clans that stand, in the order of their ids, the one at that place.
    std::string clanAt(std::size_t place) const { return *clanIds_.find_by_order(place); }
    /// The first number from `low` on that no clan's name takes after that stem with that many digits.
    std::int64_t firstFreeNumber(const std::string& stem, int digits, std::int64_t low) const {
        return numbered_.firstFree(stem, digits, low);
    }
    /// The registered players nearest in trophies to `cups`, people before residents and those alike by id, less
    /// some; up to `count` of them.
    std::vector<std::string> nearestInCups(int cups, std::size_t count,
                                           const std::unordered_set<std::string>& passedOver) const;

    /// How many of the choice may be attacked at `now`: neither online, nor shielded, nor attacked by another.
    std::size_t countOpen(const Choice& choice, Seconds now);
    /// The one at that place among them, in the order of their ids.
    std::string nthOpen(const Choice& choice, Seconds now, std::size_t place);
    /// Whether a player other than `except` attacks him at `now` from a game that is online; never a resident.
    bool isUnderAttack(const std::string& id, Seconds now, const std::string& except) const;
    /// Up to `most` of the players whose open attacks have lapsed by `now` (Player::attackLapsesAt), those that lapsed
    /// first first.
    std::vector<std::string> lapsedAttacks(Seconds now, std::size_t most) const;
    /// The same of those whose bases were shown to a game on that network (ClientKey); one saved before the address
    /// was kept counts on the network of the empty address.
    std::vector<std::string> lapsedAttacksOf(const std::string& network, Seconds now, std::size_t most) const;

private:
    /// What the index holds of a player: all that its lists are ordered or grouped by.
    struct Listing {
        bool registered = false, resident = false;
        int cups = 0, baseLevel = 0;
        std::string clanId;
        Seconds unguardedFrom = 0;
        /// The player he attacks; and until when his game counts as online.
        std::optional<std::string> attacking;
        Seconds onlineUntil = 0;
        /// When his open attack of any kind lapses, and the network of the game that was shown its base.
        std::optional<Seconds> attackLapses;
        std::string lapseNetwork;
    };
    /// A list that a player is in or not for some of his listing. File adds him, or takes him out; the listing
    /// decides which of the list's places are his.
    struct Part {
        bool (*same)(const Listing&, const Listing&);
        void (WorldIndex::*file)(const std::string& id, const Listing& listing, bool in);
    };
    static const Part kParts[];

    struct Members {
        std::set<std::string> ids;
        int cups = 0;
    };
    using Ranked = std::pair<int, std::string>;
    /// By trophies, the most first, then by id, as the rankings have always been sorted.
    struct RankOrder {
        bool operator()(const Ranked& one, const Ranked& other) const {
            return one.first != other.first ? one.first > other.first : one.second < other.second;
        }
    };
    /// By trophies, the fewest first, then by id; found by trophies alone too.
    struct CupsOrder {
        using is_transparent = void;
        bool operator()(const Ranked& one, const Ranked& other) const { return one < other; }
        bool operator()(const Ranked& one, int cups) const { return one.first < cups; }
        bool operator()(int cups, const Ranked& other) const { return cups < other.first; }
    };
    /// Ids in order, which also tell their place and find the one at a place.
    using Ids = __gnu_pbds::tree<std::string, __gnu_pbds::null_type, std::less<>, __gnu_pbds::rb_tree_tag,
                                 __gnu_pbds::tree_order_statistics_node_update>;
    using Pool = std::pair<bool, int>;

    /// Runs a change of the lists, which leaves the index stale if it fails.
    template <class Change>
    void changing(Change change);
    static Listing listingOf(const Player& player);
    void updatePlayer(const std::string& id, const Player* player);
    void updateClan(const std::string& id, const Clan* clan);

    void fileRanked(const std::string& id, const Listing& listing, bool in);
    void fileByCups(const std::string& id, const Listing& listing, bool in);
    void fileMember(const std::string& id, const Listing& listing, bool in);
    void fileOpen(const std::string& id, const Listing& listing, bool in);
    void fileAttack(const std::string& id, const Listing& listing, bool in);
    void fileLapsing(const std::string& id, const Listing& listing, bool in);
    /// From when he may be attacked as things stand: once his game has gone, his shield too, and but for a resident
    /// every game that attacks him.
    Seconds openFrom(const std::string& id, const Listing& listing) const;
    /// Moves a clan that stands to its place for its new total.
    void rerank(const std::string& clanId, int before, int after);

    /// Opens the pools to those whose time has come by `now`.
    void sweep(Seconds now);
    /// The pools of the choice, and those of its passed over that are in them, in order.
    std::pair<std::vector<const Ids*>, std::vector<std::string>> poolsOf(const Choice& choice, Seconds now);

    std::unordered_map<std::string, Listing> players_;
    /// By clan id, for every clan that some player names.
    std::unordered_map<std::string, Members> members_;
    /// By id, the clans that stand.
    std::unordered_map<std::string, std::string> clanNames_;
    Ids clanIds_;
    std::set<Ranked, RankOrder> playerRanking_, clanRanking_;
    /// The registered players, people and then residents.
    std::set<Ranked, CupsOrder> byCups_[2];
    /// Name and id.
    std::set<std::pair<std::string, std::string>> names_;
    NumberedNames numbered_;
    /// The registered players that may be attacked, by whether they are residents and by base level; those that may
    /// not yet by when they may. The pools are as of `sweptTo_`.
    std::map<Pool, Ids> open_;
    std::set<std::pair<Seconds, std::string>> closed_;
    Seconds sweptTo_ = std::numeric_limits<Seconds>::min();
    /// By the player they attack, those attacking him, by when their games go.
    std::unordered_map<std::string, std::set<std::pair<Seconds, std::string>>> attackers_;
    /// Those with an open attack, by when it lapses; and the same by the network that was shown it.
    std::set<std::pair<Seconds, std::string>> lapsing_;
    std::unordered_map<std::string, std::set<std::pair<Seconds, std::string>>> lapsingOn_;
    /// Its lists and listings may be apart.
    bool stale_ = false;
};

}  // namespace server
