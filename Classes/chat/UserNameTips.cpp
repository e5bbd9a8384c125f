/*
 * Builds a column of image buttons whose choice depends on the record's channel and clan and on
 * the player's own role. A touched button calls back into this object, which passes the sender's
 * id, name or clan on to the chat window, the data manager or the panel host. Whispering and
 * visiting close the menu at once. The two server requests leave it open and show a text from the
 * reply when that arrives.
 */
#include "chat/UserNameTips.h"

#include "actions/Actions.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialNames.h"

using namespace engine;

namespace {

constexpr float kEntrySpacing = 8;
constexpr int kNoClanFlag = -1;

bool mayInvite() {
    const int role = hub().getClan_auth();
    return hub().getClanFlag() != kNoClanFlag && (role == kClanCommander || role == kClanCaptain);
}

LumoBuildTalkingWindow& chatWindow() { return *LumoBuildTalkingWindow::getInstance(); }

}  // namespace

bool UserNameTips::init(MessageInfo* record) {
    record_ = record;
    setPicture("Chatspirte_t_k.png");
    setAnchor({0, 1});
    menu_ = addChild(Menu::create());
    menu_->runAction(act::fadeIn(0.5f));

    for (const TipsType type : {WhisperTips, VisitTips, AddFriendTips}) AddTips(type);
    // Messages from the clan channel get the three common entries and no clan entry. Elsewhere a
    // sender with a clan gets the visit entry, and one without gets the invitation if the player
    // may invite.
    if (record->channel == ClansChannel) return true;
    if (!record->clanId.empty()) {
        AddTips(VisitClansTips);
    } else if (mayInvite()) {
        AddTips(InviteClansTips);
    }
    return true;
}

void UserNameTips::AddTips(TipsType type) {
    static constexpr struct {
        const char *normal, *pressed;
        void (UserNameTips::*action)();
    } kEntries[] = {
        {"chatsprite_0.png", "chatsprite_1.png", &UserNameTips::WhisperCallback},
        {"visit_0.png", "visit_1.png", &UserNameTips::VisitCallback},
        {"friendadd_0.png", "friendadd_1.png", &UserNameTips::AddFriendCallback},
        {"visitclan_0.png", "visitclan_1.png", &UserNameTips::VisitClansCallback},
        {"Invite_clan_0.png", "Invite_clan_1.png", &UserNameTips::InviteClansCallback},
    };
    // The type is the index into the table, so the rows must stay in the order of TipsType.
    const auto& [normal, pressed, action] = kEntries[type];
    ImageItem* entry = ImageItem::create(normal, pressed, {this, action});
    // The anchor is the middle of the upper edge, so the offset measures down to an entry's top.
    // The first stands 10 below the menu's top; if it is 40 high, the next starts at 10 + 40 + 8 =
    // 58.
    entry->setAnchor({0.5f, 1});
    menu_->addAt(entry, {width() / 2, height() - nextEntryOffset_}, 0, type);
    nextEntryOffset_ += entry->height() + kEntrySpacing;
}

void UserNameTips::WhisperCallback() {
    chatWindow().WhisperButtonCallback();
    chatWindow().setWhisperTargetMD5ID(record_->senderId);
    chatWindow().setWhisperTargetUserName(record_->senderLabel);
    chatWindow().AddWhipserMessage();
    // Removing the tips comes last, since the lines above still read `record_`.
    chatWindow().RemoveUserNameTips();
}

void UserNameTips::VisitCallback() {
    hub().vistFirendMap(record_->senderId);
    chatWindow().RemoveUserNameTips();
    chatWindow().removeFromParent(false);
}

void UserNameTips::AddFriendCallback() {
    hub().requestServerData_addFirend({this, &UserNameTips::requestServerData_AddFirendCallback}, record_->senderId);
}

void UserNameTips::VisitClansCallback() {
    nowClanId = record_->clanId;
    panelHost().addlimitLayer("玩家军团", "none", "none", 0);
    chatWindow().RemoveEditBox();
}

void UserNameTips::InviteClansCallback() {
    hub().requestServerData_inviteJoinClan({this, &UserNameTips::requestServerData_inviteJoinClanCallback},
                                           record_->senderId);
}

// Here `data` is itself the text to show, while the reply to an invitation holds it one level
// deeper, under `msg`.
void UserNameTips::requestServerData_AddFirendCallback(const Json& reply) {
    logDebug("{}", reply.write());
    showWarning(reply["data"].asString());
}

void UserNameTips::requestServerData_inviteJoinClanCallback(const Json& reply) {
    logDebug("{}", reply.write());
    showWarning(reply["data"]["msg"].asString());
}
