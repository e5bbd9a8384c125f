// The clan board: its news, and the troops that members ask for and give.
#include "play/Army.h"
#include "play/Clans.h"
#include "play/Notices.h"
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Town.h"
#include "play/Views.h"

namespace server {
namespace {

// Counted per donor within one request for troops: the fifth unit is accepted, the sixth refused.
// A new request starts with empty counts.
constexpr int kMostFromOneDonor = 5;
/// The game counts that pause down by its own clock.
constexpr Seconds kClockSlack = 3;

int countOf(const Counts& counts, const std::string& key) { return counts.contains(key) ? counts.at(key) : 0; }

// The poster must exist, so readBoard() looks for the record before it calls this. The count of
// troops sent is that of the player who is looking, not of all donors.
Json postView(const Request& request, const ClanPost& post) {
    const Player& poster = request.findPlayer(post.playerId);
    Json view{{"category", post.request ? "soldier_request" : "news"},
              {"uid", poster.id},
              {"nick_name", poster.nickname},
              {"level", poster.level},
              {"time", post.time},
              {"content", post.text}};
    if (!post.request) return view;

    view.update({{"max_housing_space", post.request->capacity},
                 {"cur_housing_space", post.request->filled},
                 {"send_soldier_count", countOf(post.request->given, request.player.id)}});
    // The record is a bare list in which the position alone tells the troop, so kinds nobody gave
    // must still add their zero. Two units of the second of three troops give 0, 2, 0.
    for (const Kind& kind : request.config.kinds()) {
        if (kind.isTroop()) view["soldier_record"].push_back(countOf(post.request->received, kind.name));
    }
    return view;
}

// A player without a clan gets an empty list of messages and no "clan_info", rather than a
// refusal.
Json readBoard(Request& request) {
    Json board{{"message", Json::array()}};
    const Clan* clan = request.world.clanOf(request.player);
    if (!clan) return board;

    board["clan_info"] = {{"clan_flag", clan->flag},
                          {"clan_name", clan->name},
                          {"clan_total_cup", clanRow(request.world, *clan)["total_cup"]}};
    for (const ClanPost& post : clan->board) {
        // A poster whose record is damaged and set aside.
        if (request.world.players.find(post.playerId)) board["message"].push_back(postView(request, post));
    }
    return board;
}

// Units are kept by troop and then by level, but the space depends on the troop alone: two of
// level 1 and three of level 4, at 5 each, take 25.
int spaceTakenInFort(const Config& config, const Player& player) {
    int space = 0;
    for (const auto& [troop, levels] : player.clanTroops) {
        for (const auto& [level, count] : levels) space += count * config.kind(troop).number("housing_space");
    }
    return space;
}

/// Replaces the player's last request: a donation names only the member.
Json askForTroops(Request& request) {
    Player& player = request.player;
    Clan& clan = ownClan(request, player);
    // Troops still in the fort count as filled, so with room for 20 and 12 taken, donors can add
    // 8.
    const TroopRequest wanted{.capacity = sumOver(request.config, player.town, "ally_fort", "max_housing_space"),
                              .filled = spaceTakenInFort(request.config, player)};
    require(wanted.capacity > 0, "请先建造军团堡垒");
    require(wanted.filled < wanted.capacity, "军团堡垒已满");
    require(request.now + kClockSlack >= nextTroopRequest(player, request.now), "无法重复发送求援信息");

    // Withdrawn only after every check, so a refused request leaves the earlier one on the board.
    // donate() takes the first request by the member that it finds, hence no more than one may
    // stand.
    withdrawTroopRequest(clan, player);
    post(clan, player, "请求援兵！", request.now).request = wanted;
    player.clanRequestTime = request.now + kPauseBetweenTroopRequests;
    return {{"clan_request_time", player.clanRequestTime}};
}

Json donate(Request& request) {
    Player& donor = request.player;
    Player& receiver = request.editPlayer(request.parameters.text("member"));
    const Kind& troop = request.config.kind(request.parameters.text("soldier"));
    require(&receiver != &donor, "不能给自己派遣援兵");
    require(troop.isTroop(), "只能派遣士兵");

    // The search covers the donor's own clan board only, so a member of another clan is never
    // found there.
    std::vector<ClanPost>& board = ownClan(request, donor).board;
    const auto post =
        std::ranges::find_if(board, [&](const ClanPost& each) { return each.request && each.playerId == receiver.id; });
    require(post != board.end(), "对方没有请求援兵");
    TroopRequest& wanted = *post->request;
    // Added first and compared after: at 18 of 20, a troop that takes 5 makes 23 and is refused.
    wanted.filled += troop.number("housing_space");
    require(wanted.filled <= wanted.capacity, "对方的军团堡垒放不下了");
    // A donor not yet in the map starts from zero.
    require(++wanted.given[donor.id] <= kMostFromOneDonor, "您派遣的援兵已达上限");

    addUnits(donor, troop, -1);
    ++wanted.received[troop.name];
    // The unit keeps the level it has with the donor, not the receiver's.
    ++receiver.clanTroops[troop.name][std::to_string(unitLevel(donor, troop.name))];
    // Only a donor's first unit for this request sends a notice, so five in a row do not send
    // five.
    if (wanted.given[donor.id] == 1) notify(receiver, "notice", donor.nickname + "派来了援兵");
    recordDeed(donor, Deed::DonateTroop);
    return {{"record", postView(request, *post)}};
}

}  // namespace

Methods clanBoardMethods() {
    return {
        {"clan.refresh", {readBoard}},
        {"clan.ask_soldier", {askForTroops}},
        {"clan.send_soldier", {donate, kReportsProgress}},
    };
}

}  // namespace server
