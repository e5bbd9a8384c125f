/*
 * Checks that a world kept on disk gives the same answers as a plain scan of its records, through
 * the expectation helpers it hands the world to. A fixture writes a small world into a fresh
 * folder, and each test walks one table of steps over it. A step changes records, then commits,
 * rolls back, or commits and opens the world again from the folder, and the answers are compared
 * after that. The steps build on each other, so their order matters: a later one counts on the
 * clans, attacks and times that earlier ones left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "WorldScans.h"
#include "state/World.h"

using namespace server;

namespace {

// An empty `clanId` leaves the clan unset rather than set to an empty id. The one base is there so
// that tests can change `town[0]`.
Player player(const std::string& id, int cups, const std::string& clanId = "", bool registered = true) {
    Player player{.id = id, .registered = registered, .cups = cups, .town = {{.name = "base"}}};
    if (!clanId.empty()) player.clan = {clanId};
    return player;
}

// The player must already be in the world, since what `edit` returns is dereferenced unchecked. An
// empty `clanId` takes the player out of the clan.
void setClan(World& world, const std::string& playerId, const std::string& clanId) {
    Player& member = *world.players.edit(playerId);
    if (clanId.empty()) return member.clan.reset();
    member.clan = {clanId};
}

/// A world on disk whose players tie in trophies, alone and by clan, one of them a resident, and whose clans have
/// numbered names.
class WorldIndex : public testing::Test {
protected:
    // The players hold the cases that are easy to get wrong: two tie at 100 and three at 50,
    // across clans 101 and 102; 10006 is not registered, and 10008 has no clan.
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
    // The world goes before its folder, so that it is not left open on files already deleted.
    ~WorldIndex() override {
        world_.reset();
        std::filesystem::remove_all(folder_);
    }

    // `mkdtemp` replaces the X's in the buffer it is given, so the path has to be a writable
    // string of its own; each fixture thus gets a separate folder.
    static std::string freshFolder() {
        std::string path = (std::filesystem::temp_directory_path() / "world-index-XXXXXX").string();
        return mkdtemp(path.data());
    }

    // Opens the folder's world as of `now`, closing the one before, so that two never share the
    // folder. What was not committed by then is not carried over.
    void open(Seconds now = 0) {
        world_.reset();
        world_.emplace(folder_, now, [](const Town&) { return std::optional<std::string>(); });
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
             // By now 103 has two members, 10007 from the start and 10005 from the step before;
             // both leave before the clan is removed.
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
             // Clan 101 is removed while 10001 and 10003 still name it. The answers must follow
             // these changes before the refusal and lose all of them after it; later steps use the
             // name of 105 and register 10006 again.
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
             // The reference is kept across a read on purpose: the trophies go from 50 to 60, are
             // read, then go to 100 through the same reference with no new `edit`. The answers
             // must not stay at what the first read found.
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
             // 10008 goes while still a member of 104, which keeps 10004 from the step before.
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
        // Reopening comes after the commit, so the answers must be built again from what is on
        // disk alone.
        if (ending == kReloaded) open();
        expectAsTheScan(*world_, what);
    }
}

/// People and residents at three base levels, some online, some shielded, some attacking others, as battles start and
/// end; and the clock, which opens each pool as time passes, set back too.
TEST_F(WorldIndex, FindsThoseOpenToAttackAsTheScan) {
    // The times below are offsets from this one, large enough that those before it stay positive.
    constexpr Seconds kStart = 1'000'000;
    for (int number = 10; number < 40; ++number) {
        Player each = player(std::to_string(10000 + number), number);
        // The remainders overlap so that the traits mix: 10028 is a resident and an attacker,
        // 10035 is shielded and an attacker. Last-seen times run from 100 to 390 seconds before
        // the start, and shields end from 100 to 350 after it.
        each.town[0].level = 1 + number % 3;
        if (number % 4 == 0) each.residentSeed = number;
        each.lastSeen = kStart - number * 10;
        if (number % 5 == 0) each.shieldEnd = kStart + number * 10;
        if (number % 7 == 0) each.attack = OpenAttack{.defenderId = std::to_string(10000 + number + 1)};
        world_->players.put(each.id, each);
    }
    world_->commit();

    // As the requests change an attacker's record: a search shows him a base, a heartbeat or a login says he is online,
    // and a result or a login ends the battle.
    const auto shows = [](World& world, const std::string& attacker, const std::string& defender, Seconds now) {
        // A new attack replaces the attacker's earlier one, so an attacker has one defender at a
        // time, while a defender may have several attackers.
        Player& attacking = *world.players.edit(attacker);
        attacking.attack = OpenAttack{.defenderId = defender};
        attacking.lastSeen = now;
    };
    const auto heartbeat = [](World& world, const std::string& attacker, Seconds now) {
        world.players.edit(attacker)->lastSeen = now;
    };
    const auto result = [](World& world, const std::string& attacker) { world.players.edit(attacker)->attack.reset(); };
    const auto logIn = [&](World& world, const std::string& attacker, Seconds now) {
        heartbeat(world, attacker, now);
        result(world, attacker);
    };

    enum Ending { kCommitted, kRefused, kReloaded };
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
             // This shield ends at kStart + 420, so it is over by the step at kStart + 500.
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
        {"a battle starts, and another on a resident", kStart + 510,
         [&](World& world, Seconds now) {
             // Starts a chain on 10013. 10019 joins at + 560 and 10011 is heard from again at +
             // 620, so at + 700 they have been silent for 140 and 80 seconds, and at + 745 10011
             // has been for 125. Nothing is written in those two steps: only the clock moves.
             shows(world, "10011", "10013", now);
             shows(world, "10017", "10012", now);
         },
         kCommitted},
        {"a second attacker of the same player", kStart + 560,
         [&](World& world, Seconds now) { shows(world, "10019", "10013", now); }, kCommitted},
        {"a heartbeat keeps the first battle on", kStart + 620,
         [&](World& world, Seconds now) { heartbeat(world, "10011", now); }, kCommitted},
        {"the second attacker's game has gone silent", kStart + 700, [](World&, Seconds) {}, kCommitted},
        {"the first attacker's too", kStart + 745, [](World&, Seconds) {}, kCommitted},
        {"a heartbeat from a silent attacker, and another battle", kStart + 750,
         [&](World& world, Seconds now) {
             // The attack of 10019 on 10013 was never cleared, so this heartbeat renews an old
             // battle rather than starting one.
             heartbeat(world, "10019", now);
             shows(world, "10023", "10025", now);
         },
         kCommitted},
        {"a result ends one battle and a login another", kStart + 760,
         [&](World& world, Seconds now) {
             result(world, "10019");
             logIn(world, "10023", now);
         },
         kCommitted},
        {"an attacker is shown another base", kStart + 770,
         [&](World& world, Seconds now) {
             // The check between the two attacks makes the answers take in 10033 before 10034
             // replaces it, so a trace of the first defender would show.
             shows(world, "10031", "10033", now);
             expectOpenAsTheScan(world, now, "as the first is shown");
             shows(world, "10031", "10034", now + 10);
         },
         kCommitted},
        {"a refused transaction starts a battle and ends another", kStart + 790,
         [&](World& world, Seconds now) {
             // After the rollback 10031 must still be attacking 10034 and 10037 nobody; the next
             // two steps start from there.
             shows(world, "10037", "10038", now);
             result(world, "10031");
             expectOpenAsTheScan(world, now, "before the refusal");
         },
         kRefused},
        {"a defender leaves the world, and another battle", kStart + 800,
         [&](World& world, Seconds now) {
             // The attack of 10031 still names 10034 once the record is gone. When 10034 is put
             // back in the next step, that attack points at a player again.
             world.players.remove("10034");
             shows(world, "10037", "10038", now);
         },
         kCommitted},
        {"an attacker leaves the world, and the defender comes back", kStart + 810,
         [&](World& world, Seconds) {
             // The attacker's record goes with its attack on 10038 still open, with no result to
             // end it.
             world.players.remove("10037");
             world.players.put("10034", player("10034", 34));
         },
         kCommitted},
        {"as loaded while battles are on", kStart + 820,
         [&](World& world, Seconds now) { shows(world, "10011", "10013", now); }, kReloaded},
        {"with the clock set back", kStart + 100, [](World&, Seconds) {}, kCommitted},
    };
    // The clock rises to kStart + 820 and then drops to + 100 on the same open world, where
    // shields that had ended run again: that of 10015 lasts until + 150. Pools that only ever
    // moved forward would fail there.
    for (const auto& [what, now, change, ending] : steps) {
        change(*world_, now);
        if (ending == kRefused) {
            world_->rollBack();
        } else {
            world_->commit();
        }
        // The step's own time is passed on, so that the world is loaded as of the moment it is
        // then asked about.
        if (ending == kReloaded) open(now);
        expectOpenAsTheScan(*world_, now, what);
    }
}

}  // namespace
