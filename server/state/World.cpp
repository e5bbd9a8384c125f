#include "state/World.h"

#include <fmt/core.h>

#include <set>

#include "common/FailureLog.h"
#include "store/Records.h"

namespace server {
namespace {

constexpr int kFirstPlayerId = 10001;
constexpr char kSetAside[] = "; it is set aside as it stands, and requests that name it are refused";

/// The view of a replay answers its scene as it stands, so the scene must be the object that the game reads.
std::optional<std::string> flawOfScene(const std::string& scene) {
    try {
        if (!Json::parse(scene).is_object()) return "has a \"scene\" that is not an object";
    } catch (const Json::parse_error& error) {
        return "has a \"scene\" that is not JSON (at byte " + std::to_string(error.byte) + ")";
    }
    return std::nullopt;
}

/// Why the body cannot stand as the record of that id, if it cannot. Only what the body holds is a flaw: a failure
/// of another kind, such as a failed allocation, goes to the caller, and the record is read again the next time.
template <class Record>
std::optional<std::string> flawOf(const std::string& id, const std::string& body, Record& record,
                                  const World::TownFlaw& townFlaw) {
    try {
        readValue(Json::parse(body), record);
    } catch (const Json::parse_error& error) {
        // Not the library's message, which quotes the body, and an account's body holds its password's hash.
        return "is not JSON (at byte " + std::to_string(error.byte) + ")";
    } catch (const records::ReadError& error) {
        return error.what();
    } catch (const Json::exception& error) {
        return error.what();
    }
    if constexpr (requires { record.id; }) {
        if (record.id.empty()) return "has no \"id\"";
        if (record.id != id) return "has the \"id\" " + record.id;
    }
    // Every player has been saved with a town since the first one; later fields may be missing from older files, but
    // a player without a town has lost it, and the requests that read his base have nothing to stand on. Nor do they
    // when his town has lost its base, or holds what the balance tables cannot look up.
    if constexpr (std::same_as<Record, Player>) {
        if (record.town.empty()) return "has no \"town\"";
        if (auto flaw = townFlaw(record.town)) return flaw;
    }
    if constexpr (std::same_as<Record, Replay>) return flawOfScene(record.scene);
    return std::nullopt;
}

}  // namespace

template <class Action>
void World::forEachTable(Action action) {
    action("account", accounts);
    action("player", players);
    action("clan", clans);
}

World::World(const std::string& dataFolder, Seconds now, const TownFlaw& townFlaw)
    : database_(dataFolder),
      replays(
          database_, "replay",
          [this](const std::string& id, const std::string& body) {
              Replay replay;
              return read("replay", id, body, replay, {}) ? std::optional(std::move(replay)) : std::nullopt;
          },
          [this](const std::string& id) {
              report("replay", id, std::string("lies on a damaged page of the file") + kSetAside);
          }) {
    forEachTable([this, &townFlaw](const char* kind, auto& table) { load(kind, table, townFlaw); });
    reportMissingPlayers();
    index_.build(players, clans, now);
}

// One bad record must not end the world for everyone, nor may the server mend it by guesswork: it stays in the file
// for the operator, and the server goes on as if it were not there.
template <class Record>
void World::load(const char* kind, Table<Record>& table, const TownFlaw& townFlaw) {
    for (const auto& [id, body] : database_.read(kind)) {
        Record record;
        if (read(kind, id, body, record, townFlaw)) {
            table.put(id, std::move(record));
        } else {
            table.setAside(id);
        }
    }
    table.keepChanges();
}

template <class Record>
bool World::read(const char* kind, const std::string& id, const std::string& body, Record& record,
                 const TownFlaw& townFlaw) const {
    const auto flaw = flawOf(id, body, record, townFlaw);
    if (flaw) report(kind, id, *flaw + kSetAside);
    return !flaw;
}

/// These stay in play: the replies leave out what is missing.
void World::reportMissingPlayers() {
    for (const auto& [id, clan] : clans.all()) {
        std::set<std::string> missing;
        for (const ClanPost& post : clan.board) {
            if (!players.isTaken(post.playerId)) missing.insert(post.playerId);
        }
        std::string names;
        for (const std::string& each : missing) names += (names.empty() ? "" : ", ") + each;
        if (!names.empty()) report("clan", id, "lists missing players (" + names + "); the board leaves them out");
    }
    for (const auto& [name, account] : accounts.all()) {
        if (players.isTaken(account.playerId)) continue;
        report("account", name, "names the player " + account.playerId + ", who is missing; its requests are refused");
        // A new player under that id would be handed to whoever has this account's password.
        players.setAside(account.playerId);
    }
}

void World::report(const char* kind, const std::string& id, const std::string& what) const {
    writeIfItCan(stderr, fmt::format("vantrel-server: {}: {} {} {}\n", database_.path(), kind, id, what));
}

std::string World::nextPlayerId() const {
    auto number = kFirstPlayerId + players.all().size();
    while (players.isTaken(std::to_string(number))) ++number;
    return std::to_string(number);
}

const Clan* World::clanOf(const Player& player) const {
    return player.clan ? clans.find(player.clan->clanId) : nullptr;
}

WorldIndex& World::catchUpIndex() const {
    index_.catchUp(players, clans);
    return index_;
}

std::vector<const Player*> World::membersOf(const Clan& clan) const {
    std::vector<const Player*> members;
    for (const std::string& id : catchUpIndex().membersOf(clan.id)) members.push_back(players.find(id));
    return members;
}

WorldIndex::Tally World::tallyOf(const Clan& clan) const { return catchUpIndex().tallyOf(clan.id); }

std::vector<const Player*> World::bestPlayers(std::size_t count) const {
    std::vector<const Player*> best;
    for (const std::string& id : catchUpIndex().bestPlayers(count)) best.push_back(players.find(id));
    return best;
}

std::vector<const Clan*> World::bestClans(std::size_t count) const {
    std::vector<const Clan*> best;
    for (const std::string& id : catchUpIndex().bestClans(count)) best.push_back(clans.find(id));
    return best;
}

// The players that a founding has touched have no bearing on the names.
bool World::isClanNameTaken(const std::string& name) const {
    index_.catchUpClans(players, clans);
    return index_.isClanNameTaken(name);
}

const Clan& World::clanAt(std::size_t place) const { return *clans.find(catchUpIndex().clanAt(place)); }

std::int64_t World::firstFreeNumber(const std::string& stem, int digits, std::int64_t low) const {
    index_.catchUpClans(players, clans);
    return index_.firstFreeNumber(stem, digits, low);
}

std::vector<const Player*> World::nearestInCups(int cups, std::size_t count,
                                                const std::unordered_set<std::string>& passedOver) const {
    std::vector<const Player*> nearest;
    for (const std::string& id : catchUpIndex().nearestInCups(cups, count, passedOver))
        nearest.push_back(players.find(id));
    return nearest;
}

std::size_t World::countOpen(const WorldIndex::Choice& choice, Seconds now) const {
    return catchUpIndex().countOpen(choice, now);
}

const Player& World::nthOpen(const WorldIndex::Choice& choice, Seconds now, std::size_t place) const {
    return *players.find(catchUpIndex().nthOpen(choice, now, place));
}

bool World::isUnderAttack(const Player& defender, Seconds now, const std::string& except) const {
    return catchUpIndex().isUnderAttack(defender.id, now, except);
}

std::vector<std::string> World::lapsedAttacks(Seconds now, std::size_t most) const {
    return catchUpIndex().lapsedAttacks(now, most);
}

std::vector<std::string> World::lapsedAttacksOf(const std::string& network, Seconds now, std::size_t most) const {
    return catchUpIndex().lapsedAttacksOf(network, now, most);
}

void World::commit() {
    std::vector<Database::Change> changes;
    forEachTable([this, &changes](const char* kind, auto& table) {
        for (const std::string& id : table.changedIds()) {
            if (table.isSetAside(id)) {
                throw std::logic_error(fmt::format("{} {} is set aside in {}", kind, id, database_.path()));
            }
            const auto* record = table.find(id);
            changes.push_back({kind, id, record ? std::optional(writeValue(*record).dump()) : std::nullopt});
        }
    });
    std::ranges::move(replays.changes(), std::back_inserter(changes));
    index_.catchUp(players, clans);
    database_.write(changes);
    forEachTable([](const char*, auto& table) { table.keepChanges(); });
    replays.keepChanges();
}

// Nothing here may fail before the records are back, or the next commit would write what the refused request changed.
void World::rollBack() noexcept {
    forEachTable([](const char*, auto& table) { table.putBack(); });
    replays.undoChanges();
    try {
        index_.catchUp(players, clans);
    } catch (...) {
        // It is stale, and builds itself afresh at its next read.
    }
    forEachTable([](const char*, auto& table) { table.keepChanges(); });
}

}  // namespace server
