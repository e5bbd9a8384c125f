#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "state/Clan.h"
#include "state/Player.h"
#include "store/Table.h"

namespace server {

/// What the requests that look across the whole world read, kept in step with the records: each clan's members and
/// their trophies, the players and the clans in the order of the rankings, and the clans' names. A request then costs
/// what its answer holds, not what the world holds. A record may change at any moment of a transaction through the
/// pointer that Table::edit() gave, so each read first looks again at every record that the running transaction has
/// touched; a transaction touches few.
class WorldIndex {
public:
    struct Tally {
        int members = 0, cups = 0;
    };

    /// Forgets what it held and reads every record.
    void build(const Table<Player>& players, const Table<Clan>& clans);
    /// Brings in the records that the running transaction has touched, as they stand now.
    void catchUp(const Table<Player>& players, const Table<Clan>& clans);
    /// Brings in these records as they stand now: once a transaction is undone, those that it had touched.
    void update(const Table<Player>& players, const Table<Clan>& clans, const std::vector<std::string>& playerIds,
                const std::vector<std::string>& clanIds);

    /// By id: the players whose membership names that clan, whether or not it stands.
    const std::set<std::string>& membersOf(const std::string& clanId) const;
    Tally tallyOf(const std::string& clanId) const;
    /// The registered players by trophies, the most first and those alike by id; up to `count` of them.
    std::vector<std::string> bestPlayers(std::size_t count) const;
    /// The clans by their members' trophies all told, in the same order.
    std::vector<std::string> bestClans(std::size_t count) const;
    bool isClanNameTaken(const std::string& name) const;

private:
    /// What the index holds of a player: all that its lists are ordered or grouped by.
    struct Listing {
        bool registered = false;
        int cups = 0;
        std::string clanId;

        bool operator==(const Listing&) const = default;
    };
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

    void updatePlayer(const std::string& id, const Player* player);
    void updateClan(const std::string& id, const Clan* clan);
    void list(const std::string& id, const Listing& listing);
    void unlist(const std::string& id, const Listing& listing);
    /// Moves a clan that stands to its place for its new total.
    void rerank(const std::string& clanId, int before, int after);

    std::unordered_map<std::string, Listing> players_;
    /// By clan id, for every clan that some player names.
    std::unordered_map<std::string, Members> members_;
    /// By id, the clans that stand.
    std::unordered_map<std::string, std::string> clanNames_;
    std::set<Ranked, RankOrder> playerRanking_, clanRanking_;
    /// Name and id.
    std::set<std::pair<std::string, std::string>> names_;
};

}  // namespace server
