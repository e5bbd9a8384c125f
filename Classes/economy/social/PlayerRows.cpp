/*
 * Fills the rows for friends, top players and clan members from the hub's records or one handed
 * in. The enums are local because each layout numbers its card's children differently, so a tag
 * from one row means something else in another. Nothing is kept after setUp(), so a row does not
 * follow later changes to its record.
 */
#include "economy/social/PlayerRows.h"

#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;

namespace {

constexpr int kCard = 0;

// Any other role gets an empty title.
const char* roleTitle(int role) {
    if (role == kClanCommander) return "指挥官";
    return role == kClanCaptain ? "队长" : "";
}

}  // namespace

void LumoBuildFriends::setUp(const struct_playerInfo& player) {
    enum { kTrophies, kLevel, kNickname, kClanName, kFlag };
    Node* card = child(kCard);
    setFittedText(card->child(kNickname), player.nick_name);
    setFittedText(card->child(kLevel), player.level);
    setText(card->child(kTrophies), player.cup);
    showFlag(card->child(kFlag), player.clan_flag, FlagPicture::PlayerRow);
    // With a negative flag the label keeps whatever text the layout gave it.
    if (player.clan_flag >= 0) setFittedText(card->child(kClanName), player.clan_name);
}

void LumoBuildTopPlayers::setUp(int index) {
    enum { kNickname = 3, kTrophies = 4, kRank = 6, kLevel = 9, kFlag = 10, kClanName = 11 };
    const struct_playerInfo& player = hub().topPlayerVector[index];
    Node* card = child(kCard);
    // Index 0 is shown as rank 1. Nothing is sorted here, so the vector's order is the ranking.
    setText(card->child(kRank), index + 1);
    setFittedText(card->child(kNickname), player.nick_name);
    setText(card->child(kTrophies), player.cup);
    setText(card->child(kLevel), player.level);
    showFlag(card->child(kFlag), player.clan_flag, FlagPicture::PlayerRow);
    setFittedText(card->child(kClanName), player.clan_name);
}

void LumoBuildClan::setUp(int index) {
    enum { kNickname = 4, kTrophies = 5, kRole = 6, kPlace = 7, kLevel = 9 };
    // The index must lie within the list as it stands at this call.
    const struct_playerInfo& member = hub().clanMemberVector[index];
    Node* card = child(kCard);
    setFittedText(card->child(kPlace), index + 1);
    setFittedText(card->child(kNickname), member.nick_name);
    setText(card->child(kTrophies), member.cup);
    setFittedText(card->child(kLevel), member.level);
    setFittedText(card->child(kRole), roleTitle(member.auth));
}
