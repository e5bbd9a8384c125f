#pragma once

#include <functional>

#include "state/Clan.h"
#include "state/Player.h"
#include "state/WorldIndex.h"
#include "store/Database.h"
#include "store/DiskTable.h"
#include "store/Table.h"

namespace server {

struct Account {
    std::string passwordHash;
    std::string playerId;

    SAVED_FIELDS(Account, passwordHash, playerId);
};

/// All lasting state. It is written through to the database at the end of each transaction, and held in memory but for
/// the replays, which are read as they are viewed: every player keeps 20 of them.
class World {
    /// Made before the replays, which read from it.
    Database database_;

public:
    /// Why a player's town cannot be played on, if it cannot; it knows what the configuration allows.
    using TownFlaw = std::function<std::optional<std::string>(const Town&)>;

    /// Throws a one-line error, having written nothing, if the database is damaged or in use. A record that cannot be
    /// read, or that names itself wrongly, is set aside and named on stderr, as is a player whose town is flawed, and
    /// one that names a missing player; a replay is read only when it is asked for, and named there if it cannot be.
    /// Those that may be attacked are sorted out as of `now`.
    World(const std::string& dataFolder, Seconds now, const TownFlaw& townFlaw);

    /// By full account name.
    Table<Account> accounts;
    Table<Player> players;
    Table<Clan> clans;
    DiskTable<Replay> replays;

    /// Neither in use nor set aside.
    std::string nextPlayerId() const;
    /// Null for a player without a clan, and for one whose clan is set aside: he counts as in none, and may join or
    /// found another, but his record keeps the old membership until he does, for when the clan is mended.
    const Clan* clanOf(const Player& player) const;
    /// In the order of their ids.
    std::vector<const Player*> membersOf(const Clan& clan) const;
    /// How many its members are, and their trophies all told.
    WorldIndex::Tally tallyOf(const Clan& clan) const;
    /// The registered players by trophies, the most first and those alike by id; up to `count` of them.
    std::vector<const Player*> bestPlayers(std::size_t count) const;
    /// The clans by their members' trophies all told, in the same order.
    std::vector<const Clan*> bestClans(std::size_t count) const;
    bool isClanNameTaken(const std::string& name) const;
    /// Of the clans, in the order of their ids, the one at that place below their number.
    const Clan& clanAt(std::size_t place) const;
    /// The first number from `low` on that no clan's name takes after that stem with that many digits.
    std::int64_t firstFreeNumber(const std::string& stem, int digits, std::int64_t low) const;
    /// The registered players nearest in trophies to `cups`, people before residents and those alike by id, less
    /// some; up to `count` of them.
    std::vector<const Player*> nearestInCups(int cups, std::size_t count,
                                             const std::unordered_set<std::string>& passedOver) const;
    /// How many of the choice may be attacked at `now` (see WorldIndex), and the one at that place among them in the
    /// order of their ids.
    std::size_t countOpen(const WorldIndex::Choice& choice, Seconds now) const;
    const Player& nthOpen(const WorldIndex::Choice& choice, Seconds now, std::size_t place) const;
    /// Whether a player other than `except` attacks him at `now` from a game that is online; never a resident.
    bool isUnderAttack(const Player& defender, Seconds now, const std::string& except) const;
    /// Up to `most` of the players whose open attacks have lapsed by `now`, those that lapsed first first.
    std::vector<std::string> lapsedAttacks(Seconds now, std::size_t most) const;
    /// The same of those whose bases were shown to a game on that network (see WorldIndex).
    std::vector<std::string> lapsedAttacksOf(const std::string& network, Seconds now, std::size_t most) const;

    /// Writes what the running transaction changed; if that fails, it must be rolled back.
    void commit();
    /// Undoes it, whatever failed.
    void rollBack() noexcept;

private:
    template <class Action>
    void forEachTable(Action action);
    template <class Record>
    void load(const char* kind, Table<Record>& table, const TownFlaw& townFlaw);
    /// Reads the body into the record, or says why it cannot stand and gives false.
    template <class Record>
    bool read(const char* kind, const std::string& id, const std::string& body, Record& record,
              const TownFlaw& townFlaw) const;
    void reportMissingPlayers();
    /// A line for the operator, who may mend the record by hand.
    void report(const char* kind, const std::string& id, const std::string& what) const;
    /// Brings the index in step with what the running transaction has touched, and gives it. A request that only reads
    /// may have changed records through Table::edit() before, so the reads that are const catch it up too.
    WorldIndex& catchUpIndex() const;

    /// Kept in step by catchUpIndex(), commit() and rollBack(); catching up changes nothing that the world holds.
    mutable WorldIndex index_;
};

}  // namespace server
