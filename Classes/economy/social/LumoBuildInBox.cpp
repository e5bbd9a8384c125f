/*
 * Fills one inbox row from a stored message and answers it. Accepting sends a request that depends
 * on the kind of message, and the reply updates the hub's friends or clan before the inbox is
 * refreshed. Refusing sends nothing from here: it closes the window and opens a question with the
 * sender's id.
 */
#include "economy/social/LumoBuildInBox.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialWidgets.h"
#include "economy/social/lmlimitLayer.h"

using namespace engine;

namespace {

// Two tags may be 0 because they belong to different parents: the card is the row's child, the
// rest are the card's.
enum Tag { kCard = 0, kTrophies = 0, kButtons = 1, kNickname = 2, kClanName = 3, kLevel = 4, kFlag = 5, kText = 6 };
constexpr int kAccept = 0;

// Shows a message only on refusal, whereas takeNewClan() shows the server's words either way.
void takeNewFriend(const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyText(reply));
    hub().requestGetFirend(reply["data"]["friend"]);
}

void takeNewClan(const Json& reply) {
    showWarning(replyMsg(reply));
    if (!isAccepted(reply)) return;
    // Role, id and flag are taken together, and only from an accepted reply, so a refusal leaves
    // the present membership alone.
    const Json& membership = reply["data"];
    hub().setClan_auth(membership["clan_auth"].asInt());
    hub().setClanId(membership["clan_id"].asString());
    hub().setClanFlag(membership["clan_flag"].asInt());
}

}  // namespace

void LumoBuildInBox::setUp(int index) {
    // The index is used only here. Sender, clan and kind are copied, so a later change to the list
    // cannot turn the answer towards someone else.
    const struct_message& message = hub().messageVector[index];
    senderId_ = message.uid;
    clanId_ = message.clan_id;
    isFriendRequest_ = message.type == "friend";

    Node* card = child(kCard);
    auto* nickname = card->child<SystemLabel>(kNickname);
    nickname->setText(message.nick_name);
    if (isSmallScreen()) nickname->setFontSize(nickname->fontSize() * hub().getAndroidscaleX());
    setFittedText(card->child(kLevel), message.level);
    setFittedText(card->child(kTrophies), message.cup);
    setFittedText(card->child(kClanName), message.clan_name);
    setFittedText(card->child(kText), message.message);
    showFlag(card->child(kFlag), message.clan_flag, FlagPicture::PlayerRow);
    observeInboxTouch(this, card->child<Menu>(kButtons));
}

void LumoBuildInBox::OnMenuInviteClicked(Node* sender) {
    if (answered_) return;
    if (sender->tag() == kAccept) return accept();
    // In this order, or closing the window would hand the map back under the open question.
    panelHost().removelimitLayer();
    panelHost().addmessageLayer(isFriendRequest_ ? Question::RefuseFriend : Question::RefuseInvitation, senderId_);
}

void LumoBuildInBox::accept() {
    // Set before the request goes out, so another tap on either button does nothing while the
    // reply is awaited.
    answered_ = true;
    // The new friend or clan counts even if the player has left the inbox meanwhile.
    const ReplyHandler callbackOK = [row = Weak(this), isFriend = isFriendRequest_](const Json& reply) {
        isFriend ? takeNewFriend(reply) : takeNewClan(reply);
        // The row is held weakly: the reply does not keep it alive, and once it is gone or off the
        // stage the inbox is not refreshed.
        if (row && row->isRunning()) refreshInbox();
    };
    if (isFriendRequest_) {
        hub().requestServerData_responseFirend(callbackOK, senderId_, "1");
    } else {
        hub().requestServerData_JoinClan(callbackOK, clanId_, senderId_);
    }
}
