// Founding, finding, joining and leading clans.
#include "Economy.h"
#include "play/Clans.h"
#include "play/Invitations.h"
#include "play/Notices.h"
#include "play/Views.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr int kLongestName = 10, kLongestDescription = 18;
constexpr std::size_t kMostFound = 50, kMostRecommended = 20;

std::string nameOf(const Request& request) {
    const std::string& name = request.parameters.text("name");
    require(name.find_first_not_of(' ') != name.npos, "军团名称不能为空");
    require(characterCount(name) <= kLongestName, "军团名称过长");
    return name;
}

std::string descriptionOf(const Request& request) {
    const std::string& description = request.parameters.text("desc");
    require(characterCount(description) <= kLongestDescription, "军团说明过长");
    return description;
}

int flagOf(const Request& request) { return request.parameters.number("flag", 0, Clan::kFlags - 1); }

/// Judges the wording alone, since the search and the editor ask too.
Json check(Request& request) {
    nameOf(request);
    descriptionOf(request);
    return {};
}

/// Cuts the stem, at the end of a character, as far as the ending needs room.
std::string endingIn(std::string stem, const std::string& ending) {
    while (characterCount(stem) < 0 || characterCount(stem + ending) > kLongestName) stem.pop_back();
    return stem + ending;
}

/// The game has paid by now, so a name that is taken gets a number instead of a refusal: the first from 2 on that
/// makes a free name. A number of more digits cuts more of the stem. There are fewer clans than numbers of ten digits.
std::string unusedName(const World& world, const std::string& wanted) {
    if (!world.isClanNameTaken(wanted)) return wanted;
    for (std::int64_t digits = 1, low = 2, high = 9;; ++digits, low = high + 1, high = high * 10 + 9) {
        std::string stem = endingIn(wanted, std::string(digits, '0'));
        stem.resize(stem.size() - digits);
        if (const std::int64_t number = world.firstFreeNumber(stem, digits, low); number <= high)
            return stem + std::to_string(number);
    }
}

Json membershipView(const Request& request) {
    const Clan& clan = *request.world.clanOf(request.player);
    return {{"clan_id", clan.id}, {"clan_auth", request.player.clan->role}, {"clan_flag", clan.flag}};
}

Json create(Request& request) {
    Player& founder = request.player;
    require(!request.world.clanOf(founder), "您已经加入了一个军团");
    pay(founder, "iron", rules::kClanPrice);
    Clan& clan = foundClan(request.world, {.name = unusedName(request.world, nameOf(request)),
                                           .description = descriptionOf(request),
                                           .flag = flagOf(request)});
    founder.clan = {clan.id, Membership::kCommander};
    post(clan, founder, "创建了军团", request.now);
    return membershipView(request);
}

Clan& commandedClan(Request& request) {
    Clan& clan = ownClan(request, request.player);
    require(request.player.clan->role == Membership::kCommander, "只有指挥官才能这样做");
    return clan;
}

Json edit(Request& request) {
    Clan& clan = commandedClan(request);
    clan.flag = flagOf(request);
    // The editor's field starts empty.
    if (const std::string description = descriptionOf(request); !description.empty()) clan.description = description;
    return "军团信息已保存";
}

Json info(Request& request) {
    const Clan* clan = request.world.clans.find(request.parameters.text("clan"));
    require(clan, "该军团已不存在");
    Json view = clanRow(request.world, *clan);
    view["members"] = Json::array();
    for (const Player* member : rankedMembers(request.world, *clan)) {
        Json row = playerRow(request.world, *member);
        row.update({{"auth", member->clan->role}, {"self", member == &request.player}});
        view["members"].push_back(std::move(row));
    }
    return view;
}

/// The first clans with room of all of them shuffled, as many as are shown; only those places of the shuffle are read,
/// a few more than are shown at first, and more while the clans read are full.
Json recommend(Request& request) {
    const World& world = request.world;
    const std::size_t clans = world.clans.all().size();
    const Chance::Shuffle shuffle = request.chance.shuffled(clans);
    Json rows = Json::array();
    for (std::size_t from = 0, count = 2 * kMostRecommended; rows.size() < kMostRecommended && from < clans;
         from += count, count *= 2) {
        for (const std::size_t place : shuffle.sources(from, from + count)) {
            if (rows.size() == kMostRecommended) break;
            if (Json row = clanRow(world, world.clanAt(place)); row["members"] < Clan::kMaxMembers)
                rows.push_back(std::move(row));
        }
    }
    return {{"clans", rows}};
}

Json search(Request& request) {
    const std::string& wanted = request.parameters.text("clan_name");
    Json rows = Json::array();
    for (const auto& [id, clan] : request.world.clans.all()) {
        if (clan.name == wanted) {
            rows.insert(rows.begin(), clanRow(request.world, clan));
        } else if (clan.name.find(wanted) != clan.name.npos && rows.size() < kMostFound) {
            rows.push_back(clanRow(request.world, clan));
        }
    }
    return {{"clans", rows}};
}

/// Every clan is open to all, so an invitation only points the way. Answered, it goes whether or not there is room.
Json join(Request& request) {
    takeInvitation(request.player, "clan", request.parameters.text("invite_id"));
    try {
        admit(request, request.player, request.parameters.text("clan"));
    } catch (const Refusal& refusal) {
        request.returnCode = kRefused;
        return {{"msg", refusal.what()}};
    }
    Json view = membershipView(request);
    view["msg"] = "您已经成功加入此军团";
    return view;
}

/// Also lets through a player who has been expelled, whose game does not know that yet.
Json leave(Request& request) {
    if (request.world.clanOf(request.player)) dismiss(request, request.player, "离开了军团");
    return {{"clan_auth", -1}};
}

Json invite(Request& request) {
    const Clan& clan = ownClan(request, request.player);
    require(request.player.clan->role != Membership::kMember, "只有指挥官和队长才能邀请");
    Player& invited = request.editPlayer(request.parameters.text("invite_id"));
    require(!request.world.clanOf(invited), "对方已经加入了军团");
    if (invited.residentSeed) {
        admit(request, invited, clan.id);
        return {{"msg", "对方已加入您的军团"}};
    }
    sendInvitation(request, invited, "clan", "邀请您加入军团");
    return {{"msg", "邀请已发送"}};
}

Json refuseInvitation(Request& request) {
    takeInvitation(request.player, "clan", request.parameters.text("invite_id"));
    return {};
}

/// The "member" of the request, who must be in the player's clan and of a lower role.
Player& subordinate(Request& request) {
    const Clan& clan = ownClan(request, request.player);
    Player& member = request.editPlayer(request.parameters.text("member"));
    require(member.clan && member.clan->clanId == clan.id, "对方不是本军团的成员");
    require(member.clan->role > request.player.clan->role, "您没有这个权限");
    return member;
}

Json appoint(Request& request, Membership::Role role, const std::string& news) {
    Clan& clan = commandedClan(request);
    Player& member = subordinate(request);
    require(member.clan->role != role, "对方已经是这个职务了");
    member.clan->role = role;
    notify(member, "notice", "您" + news);
    post(clan, member, news, request.now);
    return {};
}

Json promote(Request& request) { return appoint(request, Membership::kCaptain, "被任命为队长"); }
Json demote(Request& request) { return appoint(request, Membership::kMember, "不再担任队长"); }

Json expel(Request& request) {
    Player& member = subordinate(request);
    dismiss(request, member, "被请出了军团");
    notify(member, "notice", "您被请出了军团");
    return {};
}

}  // namespace

Methods clanMethods() {
    return {
        {"clan.check_clan", {check}},
        {"clan.create", {create}},
        {"clan.edit", {edit, kRefusesWithText}},
        {"clan.info", {info}},
        {"clan.random", {recommend}},
        {"clan.search", {search}},
        {"clan.join", {join}},
        {"clan.leave", {leave}},
        {"clan.invite", {invite}},
        {"clan.refuse_invite", {refuseInvitation}},
        {"clan.add_admin", {promote}},
        {"clan.remove_admin", {demote}},
        {"clan.remove_member", {expel}},
    };
}

}  // namespace server
