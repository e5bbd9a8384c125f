/*
 * Recomputes with plain loops over all players and clans what World answers from its index, and
 * expects both to agree in content and in order. Records are compared by address, so an equal copy
 * would not pass. Both entry points only read the world and can therefore follow each step of a
 * test, whose name goes into the failure messages. The order of players.all() and clans.all()
 * settles ties in the expected lists, which is why the sorts are stable.
 */
#include "WorldScans.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace server;

// The clans are tallied first, because the clan ranking further down sorts by the same clanCups.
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
        // For a clan without members the subscript creates an entry of 0, so it is expected to
        // tally 0 cups and still takes its place in the ranking below.
        EXPECT_EQ(world.tallyOf(clan).cups, clanCups[id]) << step << ": clan " << id;
    }
    std::size_t place = 0;
    for (const auto& [id, clan] : world.clans.all()) EXPECT_EQ(&world.clanAt(place++), &clan) << step << ": " << id;

    std::vector<const Player*> players;
    for (const auto& [id, player] : world.players.all()) {
        if (player.registered) players.push_back(&player);
    }
    // Highest cups first, and players level on cups keep their record order: cups of 50, 80 and 50
    // give the second, the first, then the third.
    std::ranges::stable_sort(players, std::greater(), [](const Player* player) { return player->cups; });
    std::vector<const Clan*> clans;
    for (const auto& [id, clan] : world.clans.all()) clans.push_back(&clan);
    std::ranges::stable_sort(clans, std::greater(), [&](const Clan* clan) { return clanCups[clan->id]; });
    for (const std::size_t count : {1, 3, 100}) {
        const auto first = [count](auto all) {
            // The smaller number wins, so asking for 100 of 7 expects 7; a plain resize to 100
            // would pad the list with null pointers.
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
            // Since false sorts before true, people come before residents at any distance. For 50
            // cups, a person with 100 precedes a resident with exactly 50.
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

namespace {

/// Whether a player other than one attacks him from a game that is online, but for residents, whom any number may.
bool isUnderAttack(const World& world, const Player& defender, Seconds now, const std::string& except) {
    if (defender.residentSeed) return false;
    return std::ranges::any_of(world.players.all(), [&](const auto& entry) {
        const Player& attacker = entry.second;
        // Missions do not count, and neither does an attack whose attacker has gone offline by
        // now.
        return attacker.id != except && attacker.attack && !attacker.attack->mission &&
               attacker.attack->defenderId == defender.id && attacker.isOnline(now);
    });
}

}  // namespace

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
            // This test stands before the look into the town, so an unregistered player's town is
            // never read.
            if (!player.registered || player.residentSeed.has_value() != choice.residents) continue;
            if (!std::ranges::count(choice.baseLevels, player.town.at(0).level)) continue;
            if (player.isOnline(now) || player.isShielded(now) || std::ranges::count(choice.passedOver, id)) continue;
            if (isUnderAttack(world, player, now, "")) continue;
            open.push_back(&player);
        }
        // The second choice, for instance, reads "people at 2 passing over 5" after the step.
        const std::string what = step + (choice.residents ? ": residents" : ": people") + " at " +
                                 std::to_string(choice.baseLevels.front()) + " passing over " +
                                 std::to_string(choice.passedOver.size());
        // A wrong count ends the whole function here, so nthOpen is not asked for places that the
        // world does not count.
        ASSERT_EQ(world.countOpen(choice, now), open.size()) << what;
        for (std::size_t place = 0; place < open.size(); ++place)
            EXPECT_EQ(&world.nthOpen(choice, now, place), open[place]) << what << ", place " << place;
    }

    for (const std::string except : {"", "10011", "10031"}) {
        for (const auto& [id, player] : world.players.all()) {
            // Asked for each player, open or not, so residents and unregistered players are
            // compared too.
            EXPECT_EQ(world.isUnderAttack(player, now, except), isUnderAttack(world, player, now, except))
                << step << ": " << id << ", but for " << except;
        }
    }
}
