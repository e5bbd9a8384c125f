/*
 * Fills the rows of the clan lists, and the head of a clan's page, from what the hub holds. The
 * three kinds of row share one routine, which finds the labels by their tags in the layout; each
 * `setUp` picks the hub's vector and adds what only its layout has. The index must lie within that
 * vector, as it is not checked here.
 */
#include "economy/social/ClanRows.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;

namespace {

enum Tag { kCard = 0, kName = 3, kTrophies = 4, kRank = 6, kMembersCaption = 9 };

/// What differs between the three layouts.
struct ClanRowLook {
    // These tags vary by layout: 6 is the members' label in the recommended row but the rank in
    // the ranking.
    int membersTag, flagTag;
    bool smallName;
};

void showClan(Node* card, const struct_clan& clan, const ClanRowLook& look) {
    auto* name = card->child<SystemLabel>(kName);
    setFittedText(name, clan.clan_name);
    // Takes a fifth off the size the label has after fitting: 20 becomes 16.
    if (look.smallName) name->setFontSize(name->fontSize() * 0.8f);
    setText(card->child(kTrophies), clan.total_cup);
    setText(card->child(look.membersTag), fmt::format("{}/{}", clan.members, clan.max_members));
    fitSmallScreen(card->child(kMembersCaption));
    showFlag(card->child(look.flagTag), clan.flag, FlagPicture::ClanRow);
}

}  // namespace

void LumoBuildFindClan::setUp(int index) {
    showClan(child(kCard), hub().searchClanVector[index], {.membersTag = 8, .flagTag = 5, .smallName = false});
    setText(find({kCard, kMembersCaption}), "人数");
    fitSmallScreen(find({kCard, kTrophies}));
}

void LumoBuildJoinClan::setUp(int index) {
    showClan(child(kCard), hub().recommendClanVector[index],
             {.membersTag = 6, .flagTag = 5, .smallName = !isSmallScreen()});
}

void LumoBuildTopClans::setUp(int index) {
    showClan(child(kCard), hub().topClanVector[index], {.membersTag = 8, .flagTag = 7, .smallName = true});
    // Row 0 shows rank 1.
    setText(find({kCard, kRank}), index + 1);
}

void LumoBuildClanInfo::setUp() {
    // The values 0 to 4 are the layout's tags, so the order matters.
    enum { kFlag, kClanName, kDescription, kTrophiesLine, kMembersLine };
    const struct_clan& clan = hub().clanInfo;
    Node* card = child(kCard);
    setFittedText(card->child(kClanName), clan.clan_name);
    setFittedText(card->child(kDescription), clan.desc);
    setFittedText(card->child(kTrophiesLine), fmt::format("军团奖杯数量: {}", clan.total_cup));
    setFittedText(card->child(kMembersLine), fmt::format("军团成员: {}/{}", clan.members, clan.max_members));
    showFlag(card->child(kFlag), clan.flag, FlagPicture::Large);
}
