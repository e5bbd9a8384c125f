#include "state/World.h"

#include "store/Records.h"

namespace server {
namespace {

constexpr int kFirstPlayerId = 10001;

template <class Record>
void load(Database& database, const char* kind, Table<Record>& table) {
    for (const auto& [id, body] : database.read(kind)) {
        try {
            Record record;
            readValue(Json::parse(body), record);
            table.put(id, std::move(record));
        } catch (const std::exception&) {
            throw std::runtime_error(database.path() + " is damaged: cannot read " + kind + " " + id);
        }
    }
    table.keepChanges();
}

}  // namespace

template <class Action>
void World::forEachTable(Action action) {
    action("account", accounts);
    action("player", players);
    action("clan", clans);
    action("replay", replays);
}

World::World(const std::string& dataFolder) : database_(dataFolder) {
    forEachTable([this](const char* kind, auto& table) { load(database_, kind, table); });
}

std::string World::nextPlayerId() const {
    auto number = kFirstPlayerId + players.all().size();
    while (players.find(std::to_string(number))) ++number;
    return std::to_string(number);
}

const Clan* World::clanOf(const Player& player) const {
    return player.clan ? clans.find(player.clan->clanId) : nullptr;
}

std::vector<const Player*> World::membersOf(const Clan& clan) const {
    std::vector<const Player*> members;
    for (const auto& [id, player] : players.all()) {
        if (player.clan && player.clan->clanId == clan.id) members.push_back(&player);
    }
    return members;
}

void World::commit() {
    std::vector<Database::Change> changes;
    forEachTable([&changes](const char* kind, auto& table) {
        for (const std::string& id : table.changedIds()) {
            const auto* record = table.find(id);
            changes.push_back({kind, id, record ? std::optional(writeValue(*record).dump()) : std::nullopt});
        }
    });
    database_.write(changes);
    forEachTable([](const char*, auto& table) { table.keepChanges(); });
}

void World::rollBack() {
    forEachTable([](const char*, auto& table) { table.undoChanges(); });
}

}  // namespace server
