/*
 * Takes players into clans and out of them, and keeps the clan's board. Membership is stored with
 * the player, as player.clan, while the board belongs to the clan, so admit and dismiss change
 * both and announce it through post.
 */
#include "play/Clans.h"

#include <algorithm>

#include "common/Refusal.h"

namespace server {
namespace {

constexpr int kFirstClanId = 101;
constexpr int kMostNews = 30;

}  // namespace

Clan& foundClan(World& world, Clan clan) {
    // The count is only a first guess: with 101, 103, 104 and 105 in use it gives 105, which is
    // taken, and the loop moves on to 106.
    auto number = kFirstClanId + world.clans.all().size();
    while (world.clans.isTaken(std::to_string(number))) ++number;
    const std::string id = clan.id = std::to_string(number);
    return world.clans.put(id, std::move(clan));
}

Clan& ownClan(Context& context, const Player& player) {
    require(context.world.clanOf(player), "您还没有加入军团");
    return *context.world.clans.edit(player.clan->clanId);
}

std::vector<const Player*> rankedMembers(const World& world, const Clan& clan) {
    std::vector<const Player*> members = world.membersOf(clan);
    std::ranges::stable_sort(members, {}, [](const Player* each) { return std::pair(each->clan->role, -each->cups); });
    return members;
}

void admit(Context& context, Player& player, const std::string& clanId) {
    Clan* clan = context.world.clans.edit(clanId);
    require(!context.world.clanOf(player), "您已经加入了一个军团");
    require(clan, "该军团已不存在");
    require(std::ssize(context.world.membersOf(*clan)) < Clan::kMaxMembers, "该军团人数已满");
    player.clan = {clanId};
    post(*clan, player, "加入了军团", context.now);
}

void dismiss(Context& context, Player& player, const std::string& how) {
    // The clan and the role are fetched before the reset, since both are reached through
    // player.clan.
    Clan& clan = ownClan(context, player);
    const bool commanded = player.clan->role == Membership::kCommander;
    player.clan.reset();
    withdrawTroopRequest(clan, player);
    post(clan, player, how, context.now);

    const std::vector<const Player*> others = rankedMembers(context.world, clan);
    // The id is copied because the clan that holds it is being removed.
    if (others.empty()) return context.world.clans.remove(std::string(clan.id));
    if (!commanded) return;
    Player& successor = context.editPlayer(others.front()->id);
    successor.clan->role = Membership::kCommander;
    post(clan, successor, "成为了指挥官", context.now);
}

ClanPost& post(Clan& clan, const Player& player, const std::string& text, Seconds now) {
    int news = 0;
    // News is counted from the newest: the first 29 stay and the new line makes 30. Requests drop
    // out before the count.
    std::erase_if(clan.board, [&news](const ClanPost& each) { return !each.request && ++news >= kMostNews; });
    return *clan.board.insert(clan.board.begin(), {player.id, text, now});
}

void withdrawTroopRequest(Clan& clan, const Player& member) {
    std::erase_if(clan.board, [&](const ClanPost& each) { return each.request && each.playerId == member.id; });
}

Seconds nextTroopRequest(const Player& member, Seconds now) {
    // A time nine minutes ahead is returned as it stands; one eleven minutes ahead gives `now`.
    return member.clanRequestTime - now > kPauseBetweenTroopRequests ? now : member.clanRequestTime;
}

}  // namespace server
