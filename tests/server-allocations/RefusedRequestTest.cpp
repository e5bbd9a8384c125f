#include <gtest/gtest.h>

#include <filesystem>

#include "FailingNew.h"
#include "common/Refusal.h"
#include "game/Game.h"
#include "server/WorldScans.h"
#include "state/Building.h"
#include "store/Records.h"

using namespace server;

namespace {

/// The id of the replay that the request saves.
constexpr char kReplay[] = "20001-1";

/// Each record as it is saved, by kind and id; of the replays, which stay on disk, the request's.
using Records = std::map<std::string, std::string>;

Records recordsOf(World& world) {
    Records records;
    const auto add = [&records](const std::string& kind, const auto& table) {
        for (const auto& [id, record] : table.all()) records[kind + " " + id] = writeValue(record).dump();
    };
    add("account", world.accounts);
    add("player", world.players);
    add("clan", world.clans);
    if (const auto replay = world.replays.find(kReplay)) records["replay " + std::string(kReplay)] = replay->scene;
    return records;
}

/// Those of either that the other lacks or holds otherwise.
std::vector<std::string> differences(const Records& one, const Records& other) {
    std::vector<std::string> keys;
    for (const auto& [key, body] : one) {
        const auto found = other.find(key);
        if (found == other.end() || found->second != body) keys.push_back(key);
    }
    for (const auto& [key, body] : other) {
        if (!one.contains(key)) keys.push_back(key);
    }
    return keys;
}

/// A game in a fresh folder: its residents in their clans, and three people, two of them in clans.
class RefusedRequest : public testing::Test {
protected:
    RefusedRequest() {
        std::string path = testing::TempDir() + "vantrel-failing-XXXXXX";
        folder_ = mkdtemp(path.data());
        open();
        game_->transact([this](Context& context) {
            World& world = context.world;
            for (const auto& [id, clan] : world.clans.all()) clanIds_.push_back(id);
            resident_ = world.players.all().begin()->first;
            const Town town = world.players.all().begin()->second.town;
            const std::pair<const char*, int> people[] = {{"20001", 70}, {"20002", 70}, {"20003", 250}};
            for (const auto& [id, cups] : people) {
                world.players.put(id, {.id = id, .lastSeen = context.now - kHour, .cups = cups, .town = town});
            }
            world.players.edit("20001")->clan = {clanIds_.at(0)};
            world.players.edit("20002")->clan = {clanIds_.at(1)};
        });
    }
    ~RefusedRequest() override {
        game_.reset();
        std::filesystem::remove_all(folder_);
    }

    /// Starts the game again on what it saved.
    void open() {
        game_.reset();
        game_.emplace(Options{.dataFolder = folder_,
                              .configFolder = SOURCE_FOLDER "/server/data",
                              .clock = [] { return Seconds{1'800'000'000}; },
                              .seed = 1,
                              .cheapPasswords = true});
    }

    Records records() {
        Records records;
        game_->transact([&records](Context& context) { records = recordsOf(context.world); });
        return records;
    }

    /// Changes all that the index keeps its lists by, reading it between the changes as requests do, and is then
    /// refused.
    void refusedRequest(Context& context) {
        World& world = context.world;
        Player& person = *world.players.edit("20001");
        person.cups = 999;
        world.bestPlayers(10);
        person.clan = {clanIds_.at(1)};
        world.players.edit("20002")->lastSeen = context.now;
        Player& resident = *world.players.edit(resident_);
        resident.attack = OpenAttack{.defenderId = "20003"};
        resident.lastSeen = context.now;
        world.tallyOf(*world.clans.find(clanIds_.at(1)));
        world.countOpen({.residents = false, .baseLevels = {baseLevel(person.town)}}, context.now);
        world.clans.remove(clanIds_.at(2));
        world.clans.put("900", {.id = "900", .name = "新军"});
        world.players.put("20004", {.id = "20004", .cups = 500, .town = person.town, .clan = Membership{"900"}});
        world.accounts.put("newcomer", {.passwordHash = "-", .playerId = "20004"});
        world.replays.put(kReplay, {.scene = "{}"});
        world.isClanNameTaken("新军");
        world.nearestInCups(100, 5, {});
        throw Refusal("refused");
    }

    std::string folder_;
    std::optional<Game> game_;
    std::vector<std::string> clanIds_;
    std::string resident_;
};

// Whichever allocation fails, the request leaves nothing behind: the index answers as the records do, and the records
// on disk are those from before it, also once a later request has saved what it changed.
TEST_F(RefusedRequest, LeavesRecordsAndIndexAsTheyWereWhicheverAllocationFails) {
    const Records before = records();
    for (std::size_t nth = 0;; ++nth) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(nth));
        failAllocation(nth);
        EXPECT_ANY_THROW(game_->transact([this](Context& context) { refusedRequest(context); }));
        const bool failed = stopFailing();
        if (nth == 0) {
            ASSERT_TRUE(failed) << "the request's allocations do not come to this program's operator new";
        }
        game_->transact([](Context& context) {
            expectAsTheScan(context.world, "after the refusal");
            expectOpenAsTheScan(context.world, context.now, "after the refusal");
        });
        open();
        EXPECT_EQ(differences(records(), before), std::vector<std::string>());
        ASSERT_FALSE(HasFailure());
        if (!failed) break;
    }
}

}  // namespace
