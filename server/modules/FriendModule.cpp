// Friends, and visits to any player's base.
#include <unordered_set>

#include "play/Invitations.h"
#include "play/Notices.h"
#include "play/Request.h"
#include "play/Residents.h"
#include "play/Views.h"

namespace server {
namespace {

constexpr std::size_t kMostFriends = 50, kMostRecommended = 10;

/// Leaves out a friend whose record is damaged and set aside.
Json friendRows(const Request& request) {
    Json rows = Json::array();
    for (const std::string& id : request.player.friends) {
        if (const Player* other = request.world.players.find(id)) rows.push_back(playerRow(request.world, *other));
    }
    return rows;
}

Json listFriends(Request& request) { return {{"friends", friendRows(request)}}; }

Json visit(Request& request) {
    return playerBlock(request, furnished(request, request.findPlayer(request.parameters.text("fid"))));
}

bool areFriends(const Player& one, const Player& other) { return std::ranges::count(one.friends, other.id) > 0; }

Json find(Request& request) {
    const std::string& number = request.parameters.text("sid");
    require(!number.empty(), "请输入对方的帐号ID");
    const Player& found = request.findPlayer(number);
    require(found.registered, "没有找到这名玩家");
    return playerRow(request.world, found);
}

/// People before the computer's players, and of either those nearest in trophies.
Json recommend(Request& request) {
    const Player& player = request.player;
    std::unordered_set<std::string> known(player.friends.begin(), player.friends.end());
    known.insert(player.id);
    Json rows = Json::array();
    for (const Player* other : request.world.nearestInCups(player.cups, kMostRecommended, known))
        rows.push_back(playerRow(request.world, *other));
    return {{"friends", rows}};
}

void checkCanBefriend(const Player& player, const Player& other) {
    require(&player != &other, "不能添加自己为好友");
    require(!areFriends(player, other), "对方已经是您的好友了");
    require(player.friends.size() < kMostFriends, "您的好友已达上限");
    require(other.residentSeed || other.friends.size() < kMostFriends, "对方的好友已达上限");
}

/// The notice makes the asker's game fetch its friends again. A computer's player befriends anyone who asks, so it
/// keeps only its newest friends, as many as a player may have: nobody reads its list.
void befriend(Player& asker, Player& asked) {
    asker.friends.push_back(asked.id);
    asked.friends.push_back(asker.id);
    keepNewest(asked.friends, kMostFriends, [](const std::string&) { return true; });
    takeInvitation(asker, "friend", asked.id);
    notify(asker, "friend", asked.nickname + "成为了您的好友");
}

/// The computer's players agree at once.
Json ask(Request& request) {
    Player& other = request.editPlayer(request.parameters.text("fid"));
    checkCanBefriend(request.player, other);
    if (other.residentSeed) {
        befriend(request.player, other);
    } else {
        sendInvitation(request, other, "friend", "请求加您为好友");
    }
    return "好友请求已发送";
}

/// An answered request leaves the inbox even if it cannot be granted.
Json answer(Request& request) {
    Player& asker = request.editPlayer(request.parameters.text("fid"));
    require(takeInvitation(request.player, "friend", asker.id), "这个请求已经处理过了");
    if (request.parameters.number("accept", 0, 1) == 0) return {};
    try {
        checkCanBefriend(request.player, asker);
    } catch (const Refusal& refusal) {
        request.returnCode = kRefused;
        return refusal.what();
    }
    befriend(asker, request.player);
    return {{"friend", friendRows(request)}};
}

Json part(Request& request) {
    Player& other = request.editPlayer(request.parameters.text("fid"));
    std::erase(request.player.friends, other.id);
    std::erase(other.friends, request.player.id);
    return {{"friend", friendRows(request)}};
}

}  // namespace

Methods friendMethods() {
    return {
        {"friend.get", {listFriends}},
        {"friend.get_friend_info", {visit}},
        {"friend.find_friend", {find, kRefusesWithText}},
        {"friend.recommend_friend", {recommend}},
        {"friend.send_invite", {ask, kRefusesWithText}},
        {"friend.accept_invite", {answer, kRefusesWithText}},
        {"friend.del_friend", {part, kRefusesWithText}},
    };
}

}  // namespace server
