// The inbox, and the invite codes whose rewards arrive in it.
#include <fmt/chrono.h>

#include <algorithm>

#include "play/Army.h"
#include "play/Notices.h"
#include "play/Request.h"
#include "play/Views.h"
#include "play/Wallet.h"

namespace server {
namespace {

// Granted twice for one code: at once to the player who enters it, and as a reward message to the
// player whose code it is.
constexpr int kInviteGems = 20;

// A message's id doubles as its sender's player number. Where no player has that id, a temporary
// player named "系统" fills the row, so every message has the same shape for the game.
Json messageView(const World& world, const Message& message) {
    const Player* sender = world.players.find(message.id);
    Json view = playerRow(world, sender ? *sender : Player{.id = message.id, .nickname = "系统"});
    // update() overwrites keys that the player's row already holds, so the message's values win
    // where names coincide.
    view.update({{"type", message.type},
                 {"rid", message.id},
                 {"message", message.text},
                 {"format_time", fmt::format("{:%Y-%m-%d %H:%M}", fmt::localtime(message.time))},
                 {"gem", message.gems},
                 {"hero", message.hero},
                 {"pack_type", message.packType}});
    return view;
}

Json inbox(Request& request) {
    Json messages = Json::array();
    for (const Message& message : *request.player.inbox) messages.push_back(messageView(request.world, message));
    return messages;
}

/// A player's invite code is the player's number.
Json useInviteCode(Request& request) {
    Player& player = request.player;
    const std::string& code = request.parameters.text("code");
    // One use per player, whoever owns the code; the flag set below is what this test reads.
    require(!player.usedInviteCode, "您已经使用过邀请码了");
    require(code != player.id, "不能使用自己的邀请码");
    // Checked before anything changes, so an unknown code gets its own text and credits no gems.
    require(request.world.players.find(code), "邀请码不存在");
    player.usedInviteCode = true;
    credit(request.config, player, "gem", kInviteGems);

    Player& inviter = request.editPlayer(code);
    const std::string news = player.nickname + "使用了您的邀请码";
    // The message's id is the number of the player who used the code. Since each player can use
    // just one, rewards from different players stay apart in the inviter's inbox.
    leaveReward(inviter, {"reward", player.id, news, request.now, kInviteGems});
    notify(inviter, "notice", news);
    return {{"msg", fmt::format("领取成功，获得{}宝石", kInviteGems)}, {"gem", kInviteGems}};
}

// Pays out what one message carries and removes it. The removal is what stops a second payment: a
// repeated request no longer finds the message.
Json collectGift(Request& request) {
    Player& player = request.player;
    const std::string &type = request.parameters.text("type"), &id = request.parameters.text("fid");
    std::vector<Message>& inbox = player.inbox.edit();
    const auto message =
        std::ranges::find_if(inbox, [&](const Message& each) { return each.type == type && each.id == id; });
    // The message must also hold gems or a hero. A plain one, such as a friend request, is refused
    // here and stays in the inbox.
    require(message != inbox.end() && (message->gems > 0 || !message->hero.empty()), "这份奖励已经领取过了");
    // The game lets a hero in only where its map has an altar, finished or not.
    const auto isAltar = [](const Building& each) { return each.name == "hero_altar"; };
    require(message->hero.empty() || std::ranges::any_of(player.town, isAltar), "请建造英雄祭坛");
    // Copied because the reply needs the number after erase() has made the iterator invalid.
    const int gems = message->gems;
    credit(request.config, player, "gem", gems);
    if (!message->hero.empty()) grantHero(request.config, player, message->hero);
    // Comes after the last use of message; moving it up would leave the hero's name unreadable.
    inbox.erase(message);
    return {{"msg", "领取成功"}, {"gem", gems}, {"hero", rosterView(player, request.now)}};
}

}  // namespace

// Two method names lead to the same inbox handler, so a change to its reply reaches both callers.
Methods inboxMethods() {
    return {
        {"invite.get_invite", {inbox}},
        {"clan.invite_message", {inbox}},
        {"spread_code.award", {useInviteCode}},
        {"spread_code.award_inbox", {collectGift}},
    };
}

}  // namespace server
