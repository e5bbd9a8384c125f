#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "state/World.h"

using namespace server;

namespace {

/// Every answer of the index beside the one that walking all the records gives, as the requests found them before.
void expectAsTheScan(const World& world, const std::string& step) {
    std::map<std::string, int> clanCups;
    for (const auto& [id, clan] : world.clans.all()) {
        std::vector<const Player*> members;
        for (const auto& [playerId, player] : world.players.all()) {
            if (player.clan && player.clan->clanId == id) members.push_back(&player);
        }
        for (const Player* member : members) clanCups[id] += member->cups;
        EXPECT_EQ(world.membersOf(clan), members) << step << ": clan " << id;
        EXPECT_EQ(world.tallyOf(clan).members, std::ssize(members)) << step << ": clan " << id;
        EXPECT_EQ(world.tallyOf(clan).cups, clanCups[id]) << step << ": clan " << id;
    }
    std::size_t place = 0;
    for (const auto& [id, clan] : world.clans.all()) EXPECT_EQ(&world.clanAt(place++), &clan) << step << ": " << id;

    std::vector<const Player*> players;
    for (const auto& [id, player] : world.players.all()) {
        if (player.registered) players.push_back(&player);
    }
    std::ranges::stable_sort(players, std::greater(), [](const Player* player) { return player->cups; });
    std::vector<const Clan*> clans;
    for (const auto& [id, clan] : world.clans.all()) clans.push_back(&clan);
    std::ranges::stable_sort(clans, std::greater(), [&](const Clan* clan) { return clanCups[clan->id]; });
    for (const std::size_t count : {1, 3, 100}) {
        const auto first = [count](auto all) {
            all.resize(std::min(all.size(), count));
            return all;
        };
        EXPECT_EQ(world.bestPlayers(count), first(players)) << step << ": " << count << " best players";
        EXPECT_EQ(world.bestClans(count), first(clans)) << step << ": " << count << " best clans";
    }

    for (const int cups : {0, 50, 75, 100, 1000}) {
        const std::unordered_set<std::string> passedOver{"10002", "10005"};
        std::vector<const Player*> nearest;
        for (const auto& [id, player] : world.players.all()) {
            if (player.registered && !passedOver.contains(id)) nearest.push_back(&player);
        }
        std::ranges::stable_sort(nearest, {}, [cups](const Player* player) {
            return std::pair(player->residentSeed.has_value(), std::abs(player->cups - cups));
        });
        for (const std::size_t count : {2, 5, 100}) {
            const std::vector first(nearest.begin(), nearest.begin() + std::min(nearest.size(), count));
            EXPECT_EQ(world.nearestInCups(cups, count, passedOver), first) << step << ": nearest to " << cups;
        }
    }

    for (const std::string name : {"军团", "军团2", "军团3", "铁军", "新军", "军", ""}) {
        const bool taken =
            std::ranges::any_of(world.clans.all(), [&](const auto& entry) { return entry.second.name == name; });
        EXPECT_EQ(world.isClanNameTaken(name), taken) << step << ": " << name;
    }
}

/// The same for the players that an attacker may be shown at a moment, and for the attacks under way then.
void expectOpenAsTheScan(const World& world, Seconds now, const std::string& step) {
    const std::vector<std::string> passedOver{"10001", "10012", "10013", "10020", "99999"};
    const WorldIndex::Choice choices[] = {
        {.residents = false, .baseLevels = {1, 2, 3}},
        {.residents = false, .baseLevels = {2, 3, 4}, .passedOver = passedOver},
        {.residents = true, .baseLevels = {2}},
        {.residents = true, .baseLevels = {1, 3}, .passedOver = passedOver},
        {.residents = false, .baseLevels = {0, 1, 2}, .passedOver = passedOver},
        {.residents = true, .baseLevels = {5, 7}},
    };
    for (const WorldIndex::Choice& choice : choices) {
        std::vector<const Player*> open;
        for (const auto& [id, player] : world.players.all()) {
            if (!player.registered || player.residentSeed.has_value() != choice.residents) continue;
            if (!std::ranges::count(choice.baseLevels, player.town.at(0).level)) continue;
            if (player.isOnline(now) || player.isShielded(now) || std::ranges::count(choice.passedOver, id)) continue;
            open.push_back(&player);
        }
        const std::string what = step + (choice.residents ? ": residents" : ": people") + " at " +
                                 std::to_string(choice.baseLevels.front()) + " passing over " +
                                 std::to_string(choice.passedOver.size());
        ASSERT_EQ(world.countOpen(choice, now), open.size()) << what;
        for (std::size_t place = 0; place < open.size(); ++place)
            EXPECT_EQ(&world.nthOpen(choice, now, place), open[place]) << what << ", place " << place;
    }

    for (const std::string except : {"10001", "10030"}) {
        std::unordered_set<std::string> defenders;
        for (const auto& [id, player] : world.players.all()) {
            if (id != except && player.attack && player.isOnline(now)) defenders.insert(player.attack->defenderId);
        }
        EXPECT_EQ(world.defendersInBattle(now, except), defenders) << step << ", but for " << except;
    }
}

Player player(const std::string& id, int cups, const std::string& clanId = "", bool registered = true) {
    Player player{.id = id, .registered = registered, .cups = cups, .town = {{.name = "base"}}};
    if (!clanId.empty()) player.clan = {clanId};
    return player;
}

void setClan(World& world, const std::string& playerId, const std::string& clanId) {
    Player& member = *world.players.edit(playerId);
    if (clanId.empty()) return member.clan.reset();
    member.clan = {clanId};
}

/// A world on disk whose players tie in trophies, alone and by clan, one of them a resident, and whose clans have
/// numbered names.
class WorldIndex : public testing::Test {
protected:
    WorldIndex() : folder_(freshFolder()) {
        open();
        for (const auto& each : {player("10001", 100, "101"), player("10002", 100, "102"), player("10003", 50, "101"),
                                 player("10004", 50, "102"), player("10005", 50, "101"), player("10006", 0, "", false),
                                 player("10007", 150, "103"), player("10008", 30)})
            world_->players.put(each.id, each);
        for (const Clan& clan :
             {Clan{.id = "101", .name = "军团"}, Clan{.id = "102", .name = "军团2"}, Clan{.id = "103", .name = "铁军"}})
            world_->clans.put(clan.id, clan);
        world_->players.edit("10004")->residentSeed = 4;
        world_->commit();
    }
    ~WorldIndex() override {
        world_.reset();
        std::filesystem::remove_all(folder_);
    }

    static std::string freshFolder() {
        std::string path = (std::filesystem::temp_directory_path() / "world-index-XXXXXX").string();
        return mkdtemp(path.data());
    }

    void open() {
        world_.reset();
        world_.emplace(folder_, [](const Town&) { return std::optional<std::string>(); });
    }

    std::string folder_;
    std::optional<World> world_;
};

TEST_F(WorldIndex, AnswersAsTheScanAsTheWorldChanges) {
    enum Ending { kCommitted, kRefused, kReloaded };
    const struct {
        const char* what;
        std::function<void(World&)> change;
        Ending ending;
    } steps[] = {
        {"as loaded", [](World&) {}, kReloaded},
        {"a member's trophies change to a tie", [](World& world) { world.players.edit("10003")->cups = 100; },
         kCommitted},
        {"a member moves to another clan", [](World& world) { setClan(world, "10005", "103"); }, kCommitted},
        {"a clan disbands",
         [](World& world) {
             setClan(world, "10005", "");
             setClan(world, "10007", "");
             world.clans.remove("103");
         },
         kCommitted},
        {"a clan is founded under a numbered name",
         [](World& world) {
             world.clans.put("104", {.id = "104", .name = "军团3"});
             setClan(world, "10008", "104");
         },
         kCommitted},
        {"a refused transaction",
         [](World& world) {
             world.players.edit("10001")->cups = 999;
             setClan(world, "10002", "104");
             world.clans.remove("101");
             world.clans.put("105", {.id = "105", .name = "新军"});
             world.players.edit("10006")->registered = true;
             world.players.put("10009", player("10009", 100, "105"));
             expectAsTheScan(world, "before the refusal");
         },
         kRefused},
        {"a record changed after a read in the same transaction",
         [](World& world) {
             Player& changing = *world.players.edit("10004");
             changing.cups = 60;
             expectAsTheScan(world, "at the first read");
             changing.cups = 100;
             changing.clan = {"104"};
             world.clans.edit("102")->name = "新军";
         },
         kCommitted},
        {"a player registers and another leaves the world",
         [](World& world) {
             world.players.edit("10006")->registered = true;
             world.players.remove("10008");
         },
         kReloaded},
    };
    for (const auto& [what, change, ending] : steps) {
        change(*world_);
        if (ending == kRefused) {
            world_->rollBack();
        } else {
            world_->commit();
        }
        if (ending == kReloaded) open();
        expectAsTheScan(*world_, what);
    }
}

/// People and residents at three base levels, some online, some shielded, some attacking others; and the clock, which
/// opens each pool as time passes, set back too.
TEST_F(WorldIndex, FindsThoseOpenToAttackAsTheScan) {
    constexpr Seconds kStart = 1'000'000;
    for (int number = 10; number < 40; ++number) {
        Player each = player(std::to_string(10000 + number), number);
        each.town[0].level = 1 + number % 3;
        if (number % 4 == 0) each.residentSeed = number;
        each.lastSeen = kStart - number * 10;
        if (number % 5 == 0) each.shieldEnd = kStart + number * 10;
        if (number % 7 == 0) each.attack = OpenAttack{.defenderId = std::to_string(10000 + number + 1)};
        world_->players.put(each.id, each);
    }
    world_->commit();

    enum Ending { kCommitted, kRefused };
    const struct {
        const char* what;
        Seconds now;
        std::function<void(World&, Seconds)> change;
        Ending ending;
    } steps[] = {
        {"at the start", kStart, [](World&, Seconds) {}, kCommitted},
        {"as those online go", kStart + 150, [](World&, Seconds) {}, kCommitted},
        {"as shields end", kStart + 300, [](World&, Seconds) {}, kCommitted},
        {"with heartbeats, a shield, an attack and a base upgraded", kStart + 320,
         [](World& world, Seconds now) {
             world.players.edit("10011")->lastSeen = now;
             world.players.edit("10028")->lastSeen = now;
             world.players.edit("10013")->shieldEnd = now + 100;
             world.players.edit("10015")->attack = OpenAttack{.defenderId = "10016"};
             world.players.edit("10015")->lastSeen = now;
             world.players.edit("10014")->attack.reset();
             world.players.edit("10017")->town[0].level = 3;
         },
         kCommitted},
        {"a refused transaction", kStart + 330,
         [](World& world, Seconds now) {
             world.players.edit("10018")->lastSeen = now;
             world.players.edit("10019")->registered = false;
             world.players.edit("10021")->attack.reset();
             world.players.edit("10022")->residentSeed.reset();
             world.players.put("10050", player("10050", 5));
             expectOpenAsTheScan(world, now, "before the refusal");
         },
         kRefused},
        {"later", kStart + 500, [](World&, Seconds) {}, kCommitted},
        {"with the clock set back", kStart + 100, [](World&, Seconds) {}, kCommitted},
    };
    for (const auto& [what, now, change, ending] : steps) {
        change(*world_, now);
        if (ending == kRefused) {
            world_->rollBack();
        } else {
            world_->commit();
        }
        expectOpenAsTheScan(*world_, now, what);
    }
}

}  // namespace
