/*
 * A constant table ties each list name to its spacing, the kind of button its rows get and a
 * function that builds one row from an index. Looking up a name gives its table entry, and the
 * same name gives a view of the hub's player or clan records behind the list. Row functions and
 * views count entries in the same order, so one index serves both. The views own nothing: they
 * point into the hub's storage and must not be kept across a change to it.
 */
#include "economy/social/SocialLists.h"

#include <algorithm>

#include "data/DataManager.h"
#include "economy/hero/LumoBuildReceiveHero.h"
#include "economy/rewards/InboxRows.h"
#include "economy/rewards/LumoBuildBattleLog.h"
#include "economy/social/ClanRows.h"
#include "economy/social/LumoBuildInBox.h"
#include "economy/social/PlayerRows.h"
#include "economy/social/SocialNames.h"

using namespace engine;
using namespace social;

namespace {

Node* playerRankRow(int index) { return LumoBuildTopPlayers::runThisNode("lmbResources/Ui_TopPlayers.lmbi", index); }
Node* clanRankRow(int index) { return LumoBuildTopClans::runThisNode("lmbResources/Ui_TopClans.lmbi", index); }
Node* recommendedClanRow(int index) { return LumoBuildJoinClan::runThisNode("lmbResources/Ui_JoinClan.lmbi", index); }
Node* foundClanRow(int index) { return LumoBuildFindClan::runThisNode("lmbResources/Ui_FindClan.lmbi", index); }
Node* memberRow(int index) { return LumoBuildClan::runThisNode("lmbResources/Ui_Clan.lmbi", index); }

// The list name is a template argument because `makeRow` is a plain function pointer that takes
// just an index and has no room for a name. The index is not checked, so it must be below the size
// of `listedPlayers(listName)`.
template <const char* listName>
Node* friendRow(int index) {
    return LumoBuildFriends::runThisNode("lmbResources/Ui_Friend.lmbi", listedPlayers(listName)[index]);
}

Node* battleLogRow(int index) { return LumoBuildBattleLog::runThisNode("lmbResources/Ui_BattleLog.lmbi", index); }

Node* inboxRow(int index) {
    const std::string& kind = hub().messageVector[index].type;
    if (kind == "friend" || kind == "clan") return LumoBuildInBox::runThisNode("lmbResources/Ui_InBox.lmbi", index);
    if (kind == "package") return LumoBuildKnapsackMsg::runThisNode("lmbResources/Ui_KnapsackMsg.lmbi", index);
    if (kind == "hero" || kind == "msg")
        return LumoBuildReceiveHero::runThisNode("lmbResources/Ui_HeroGainMsg.lmbi", index);
    // A type that none of the cases above names ends up here, so a new kind of message shows as a
    // reward until it gets a case of its own.
    return LumoBuildReward::runThisNode("lmbResources/Ui_Reward.lmbi", index);
}

// With six rows to a page, a list of eight goes two beyond it and scrolls by 2 * 0.13 = 0.26 of
// the frame's height.
constexpr SocialList::Spacing kWholePage{0.72f, 0.127f, 6, 0.13f};
constexpr SocialList::Spacing kUnderHeader{0.45f, 0.127f, 4, 0.13f};
constexpr SocialList::Spacing kUnderSearch{0.53f, 0.127f, 4, 0.13f};

using enum SocialList::RowButton;

// The two clan pages share `memberRow` and its data and differ in the button alone. A name may
// stand here just once, as the search stops at the first match.
constexpr SocialList kLists[] = {
    {kPlayerRanking, kWholePage, PlayerActions, playerRankRow},
    {kClanRanking, kUnderHeader, ShowClan, clanRankRow},
    {kRecommendedClans, kWholePage, ShowClan, recommendedClanRow},
    {kFoundClans, kUnderSearch, ShowClan, foundClanRow},
    {kOwnClan, kUnderHeader, PlayerActions, memberRow},
    {kOtherClan, kUnderHeader, VisitMember, memberRow},
    {kFriends, kUnderSearch, PlayerActions, friendRow<kFriends>},
    {kRecommendedFriends, kUnderSearch, PlayerActions, friendRow<kRecommendedFriends>},
    {kFoundFriend, kUnderSearch, PlayerActions, friendRow<kFoundFriend>},
    {kBattleLog, {0.55f, 0.3f, 2, 0.3f}, VisitAttacker, battleLogRow},
    {kInbox, {0.68f, 0.2f, 4, 0.22f}, None, inboxRow},
};

}  // namespace

const SocialList* findSocialList(std::string_view name) {
    // Compares the text of the names, not their addresses. The result points into the constant
    // table and so stays valid for the whole run.
    const SocialList* found = std::ranges::find(kLists, name, &SocialList::name);
    return found == std::end(kLists) ? nullptr : found;
}

std::span<const struct_playerInfo> listedPlayers(std::string_view name) {
    if (name == kFriends) return hub().friendVector;
    if (name == kRecommendedFriends) return hub().recommendFriendVector;
    // The hub keeps a single search result instead of a vector, so the span is laid over that one
    // object and has size one whatever it holds.
    if (name == kFoundFriend) return {&hub().searchFriendInfo, 1};
    if (name == kPlayerRanking) return hub().topPlayerVector;
    if (name == kOwnClan || name == kOtherClan) return hub().clanMemberVector;
    return {};
}

std::span<const struct_clan> listedClans(std::string_view name) {
    if (name == kClanRanking) return hub().topClanVector;
    if (name == kRecommendedClans) return hub().recommendClanVector;
    if (name == kFoundClans) return hub().searchClanVector;
    return {};
}
