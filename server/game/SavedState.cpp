/*
 * Builds a test's world from a JSON description: clans are put first, then the other players, then
 * the own player, and raids last, played between players already there. Each player starts as a
 * new one or a resident, is changed as described, and has his relative times moved to the present
 * before he is stored and settled.
 */
#include "game/SavedState.h"

#include "play/Army.h"
#include "play/Battle.h"
#include "play/NewPlayer.h"
#include "play/Progress.h"
#include "play/Residents.h"
#include "play/Schedule.h"
#include "play/Town.h"
#include "store/Records.h"

namespace server {
namespace {

constexpr char kOwnId[] = "20000", kOwnAccount[] = "tester", kPassword[] = "tester123";

// The file's own members are merged over those of the file it extends, found in the same
// directory: "states/b.json" extending "a" reads "states/a.json". An array replaces the whole
// array below it, and a null removes the member.
Json readState(const std::string& file) {
    const Json state = readJsonFile(file);
    if (!state.contains("extends")) return state;
    Json whole = readState(file.substr(0, file.rfind('/') + 1) + state["extends"].get<std::string>() + ".json");
    whole.merge_patch(state);
    return whole;
}

/// Removes a member and returns it.
Json take(Json& object, const char* key, const Json& otherwise) {
    const Json member = object.value(key, otherwise);
    object.erase(key);
    return member;
}

void countTimesFrom(Seconds now, Player& player) {
    // Zero stands for no time and stays zero; 3600 becomes an hour from now.
    if (player.shieldEnd != 0) player.shieldEnd += now;
    if (player.clanRequestTime != 0) player.clanRequestTime += now;
    for (auto& [id, hero] : player.heroes) {
        if (hero.overTime) *hero.overTime += now;
    }
    for (Message& message : player.inbox.edit()) message.time += now;
    for (Item& item : player.items) {
        if (item.expiry) *item.expiry += now;
    }
    // Days are offsets too: -1 becomes yesterday.
    for (int& day : player.signIn.days) day += dayOf(now);
    player.progress.day = dayOf(now);
}

/// Returns the account, if the description names one.
Credentials installPlayer(Context& context, Passport& passport, Json description) {
    const std::string id = description.at("id");
    // Taken out of this copy, so that describePlayer() gets only what is left.
    const std::string account = take(description, "account", "");
    const int residentBase = take(description, "resident", 0);
    const Json stars = take(description, "stars", Json::array());

    Player player =
        residentBase > 0 ? makeResident(id, residentBase, std::stoi(id)) : newPlayer(context.config, id, context.now);
    player.registered = true;
    if (!stars.empty()) player.missions.clear();
    for (const int count : stars) player.missions.push_back({count});
    describePlayer(context.config, description, context.now, player);
    countTimesFrom(context.now, player);
    checkTown(context.config, player.town);
    settle(context.config, context.world.players.put(id, player), context.now);
    return account.empty() ? Credentials() : passport.openAccount(context.world, account, kPassword, id);
}

void installRaid(const Context& present, const std::string& defenderId, const Json& raid) {
    // Only the time differs from the present context: with an "ago" of 600 the raid happens ten
    // minutes back.
    Context past{present.config, present.world, present.chance, present.methods, present.now - raid.value("ago", 0)};
    const BattleReport report(past.config, raid.at("report").dump());
    Player& attacker = past.editPlayer(raid.at("by"));
    // The attacker is given the units that the report says he used before the raid opens.
    for (const auto& [name, count] : report.used) addUnits(attacker, past.config.kind(name), count);
    openRaid(past, attacker, past.findPlayer(defenderId), false);
    closeRaid(past, attacker, report);
}

}  // namespace

Credentials installSavedState(Context& context, Passport& passport, const std::string& file) try {
    const Json state = readState(file);
    for (const Json& description : state.value("clans", Json::array())) {
        Clan& clan = context.world.clans.put(description.at("id"), {});
        readValue(description, clan);
        for (ClanPost& post : clan.board) post.time += context.now;
    }
    for (const Json& other : state.value("others", Json::array())) installPlayer(context, passport, other);

    // The player's description may replace this id, so the raids below go by own["id"].
    Json own{{"id", kOwnId}, {"account", kOwnAccount}};
    own.update(state.at("player"));
    const Credentials credentials = installPlayer(context, passport, own);
    for (const Json& raid : state.value("raids", Json::array())) installRaid(context, own["id"], raid);
    return credentials;
} catch (const std::exception& fault) {
    // A fault in an extended file, too, is reported under the name of the file asked for.
    throw std::runtime_error("saved state " + file + ": " + fault.what());
}

}  // namespace server
