// Logging in, and what the game loads afterwards.
#include "play/Clans.h"
#include "play/Request.h"
#include "play/Residents.h"
#include "play/Town.h"
#include "play/TownGenerator.h"
#include "play/Tutorial.h"
#include "play/Views.h"

namespace server {
namespace {

constexpr int kStartsTutorial = 1;
constexpr int kLongestNickname = 10;
constexpr Seconds kGrowthPeriod = 8 * kHour;
constexpr int kMostObstacles = 30;

/// Sent again at every return home.
Json logIn(Request& request) {
    Player& player = request.player;
    player.lastSeen = request.now;
    // An empty device turns off the check in heartbeat() for a login from elsewhere.
    player.device = request.parameters.raw("MacAddress").empty() ? "" : request.parameters.text("MacAddress");
    // An attack still open is dropped without a result. Left open, it would also make heartbeat()
    // hold back the roster.
    player.attack.reset();
    // Makes the next heartbeat outside battle send the whole roster, changed or not.
    player.heroesChanged = true;
    if (!player.registered) request.returnCode = kStartsTutorial;

    Json block = playerBlock(request, player);
    block.update({{"gem", player.gems},
                  {"skill_points", player.skillBooks},
                  {"clan_request_time", nextTroopRequest(player, request.now)},
                  {"spread_code", player.id}});
    return block;
}

/// Need not be unique: players are told apart by number.
std::string nicknameOf(const Request& request) {
    const std::string& name = request.parameters.text("nickname");
    // Catches the empty name as well as one of spaces only: the search finds nothing in either.
    require(name.find_first_not_of(' ') != name.npos, "昵称不能为空");
    require(characterCount(name) <= kLongestNickname, "您输入的昵称过长");
    // The game reads "#" as colour markup.
    require(name.find('#') == name.npos, "您输入的昵称有非法字符");
    return name;
}

Json checkNickname(Request& request) {
    // The name itself is not needed here: a refusal is the answer, and an accepted name is not
    // reserved.
    nicknameOf(request);
    return {};
}

Json registerPlayer(Request& request) {
    Player& player = request.player;
    require(!player.registered, "您已经取过昵称了");
    // Comes before the player is marked as registered, so that a refused name leaves him free to
    // try another.
    player.nickname = nicknameOf(request);
    player.registered = true;
    playTutorial(request, player);
    return {};
}

Json acknowledge(Request&) { return {}; }

Json configuration(Request& request) { return request.config.forGame(); }

// Only as the town is loaded: at any other time the game would not hear of them.
void growObstacles(Request& request) {
    Player& player = request.player;
    const auto isObstacle = [&request](const Building& each) { return request.config.kind(each.name).isObstacle(); };
    // Whole periods only: 20 hours since the last growth make 2.
    const Seconds periods = (request.now - player.lastGrowth) / kGrowthPeriod;
    if (!player.registered || !player.tombs.empty() || periods <= 0) return;
    // Moves to now, not by whole periods, so the 4 hours left over from 20 are not carried on. It
    // moves even when there is no room, so a full town saves up no growth.
    player.lastGrowth = request.now;
    // May be zero or negative, and then the loop below does not run. With 28 obstacles and 5
    // periods, 2 grow.
    const Seconds room = kMostObstacles - std::ranges::count_if(player.town, isObstacle);
    for (Seconds i = std::min(periods, room); i > 0; --i) growObstacle(request.config, player.town, request.chance);
}

Json townView(const Request& request, const Player& owner) {
    return {{"level_info", levelsView(request.config, owner)},
            {"storage", storageView(request.config, owner)},
            {"tomb", owner.tombs},
            {"map", mapView(request.config, owner.town, request.now)}};
}

Json map(Request& request) {
    const std::string& visited = request.parameters.text("fid");
    // A visit only looks: nothing grows or heals in the town visited.
    if (!visited.empty()) return townView(request, furnished(request, request.findPlayer(visited)));
    growObstacles(request);
    // Has to be built before the loop below clears the hit points, or the game would never be
    // shown the damage.
    Json view = townView(request, request.player);
    // The game now heals the damage and tells nobody.
    for (Building& object : request.player.town) object.hitPoints.reset();
    return view;
}

Json heartbeat(Request& request) {
    Player& player = request.player;
    Json news = Json::object();
    // Returns before the notices are taken and before lastSeen moves, so a game that has been
    // replaced uses up no news meant for the current one.
    if (!player.device.empty() && request.parameters.raw("MacAddress") != player.device) {
        return {{"logged", "您的账号已在其他设备上登录"}};
    }
    player.lastSeen = request.now;

    // The exchange empties the list as it is read, so each notice is handed out once.
    for (const auto& [kind, text] : std::exchange(player.notices, {})) {
        if (kind == "announcement") {
            // A later announcement replaces an earlier one in the same reply, while those of kind
            // "notice" are gathered in a list.
            news["message"] = {{"content", text}, {"category", 1}, {"count", 0}};
        } else if (kind == "notice") {
            news["invite"][kind].push_back(text);
        } else {
            news["invite"][kind]["message"] = text;
        }
    }
    // In battle the hero picker holds positions in the roster.
    if (player.attack) return news;
    const auto hasLeft = [&request](const auto& owned) { return owned.second.hasLeft(request.now); };
    const bool someLeft = std::erase_if(player.heroes, hasLeft) > 0;
    // The exchange stands first so that the flag is cleared even when a hero has left; the other
    // way round, || would skip it and the roster would go out again at the next heartbeat.
    if (std::exchange(player.heroesChanged, false) || someLeft) news["hero"] = rosterView(player, request.now);
    return news;
}

}  // namespace

Methods userMethods() {
    return {
        {"user.login", {logIn}},
        {"user.check_nickname", {checkNickname}},
        {"user.register", {registerPlayer}},
        {"tutorial.step", {acknowledge}},
        {"config.get_config", {configuration}},
        {"map.get_map", {map}},
        {"attack.refresh", {heartbeat, kReportsProgress}},
    };
}

}  // namespace server
