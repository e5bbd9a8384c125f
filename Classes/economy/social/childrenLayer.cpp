/*
 * Builds the popup of buttons for one listed player and carries out the button that is pressed.
 * The constructor looks the player up by list name and index, keeps the id and adds a button for
 * each action that `actionsFor` allows; the button's tag leads `callbackButton` back to the
 * action. Visits, requests and invitations go straight to the hub, while changes of role,
 * expulsions and deletions first ask a question.
 */
#include "economy/social/childrenLayer.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialLists.h"
#include "economy/social/SocialNames.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;
using namespace social;

namespace {

constexpr float kButtonPitch = 47, kMargin = 22, kWidth = 148;

/// The answer to a friend request or an invitation, which shows even if the popup has been closed meanwhile.
ReplyHandler showAnswerAndClose(Node* popup, std::string (*answerOf)(const Json&)) {
    // The reply may come after the popup is gone, so it is held weakly and closed only if it is
    // still running.
    return [popup = Weak(popup), answerOf](const Json& reply) {
        showWarning(answerOf(reply));
        if (popup && popup->isRunning()) panelHost().removechildLayer();
    };
}

void askFirst(Question question, const std::string& playerId) {
    panelHost().removelimitLayer();
    panelHost().addmessageLayer(question, playerId);
}

}  // namespace

childrenLayer::childrenLayer(const std::string& title, int index) {
    SpriteFrame::loadSheet("Public_pictures/Ui_Auxiliary.plist");
    Menu* menu = addChild(Menu::create(), 1);
    // An index outside the list, or a title without players, leaves the menu empty.
    if (const auto players = listedPlayers(title); index >= 0 && index < std::ssize(players)) {
        playerId_ = players[index].uid;
        // Set already here because `kShowClan` opens the clan's page by its name alone, and that
        // page takes the clan from this global.
        nowClanId = players[index].clan_id;
        for (const Action action : actionsFor(title, players[index])) {
            const auto& pictures = GameConstants::SocialButtonPictures;
            // Each action has two neighbouring pictures: `kPromote` is 4 and takes numbers 8 and
            // 9. A new action must keep to this order.
            menu->addChild(ImageItem::create(pictures[2 * action], pictures[2 * action + 1],
                                             {this, &childrenLayer::callbackButton}),
                           0, action);
        }
    }
    menu->alignVertically();
    // Three buttons give a height of 3 * 47 + 22 = 163; an empty menu still gets room for one.
    extent_ = {kWidth, std::max(1, menu->childCount()) * kButtonPitch + kMargin};
    addChild(NineSlice::create("didiao_3.png", extent_));
}

std::vector<childrenLayer::Action> childrenLayer::actionsFor(const std::string& title,
                                                             const struct_playerInfo& player) {
    const int ownRole = hub().getClan_auth();
    const bool isStranger = title == kFoundFriend || title == kRecommendedFriends;
    // Players from a search or a recommendation are recognised by id; in the other lists the
    // record's own mark decides.
    const bool isSelf = isStranger ? player.uid == hub().getGID() : player.self;
    std::vector<Action> actions;

    if (isStranger || !isSelf) actions.push_back(kVisit);
    if (title == kOwnClan) {
        const bool commands = ownRole == kClanCommander;
        if (commands && player.auth == kClanCaptain) actions.push_back(kDemote);
        if (commands && player.auth == kClanMember) actions.push_back(kPromote);
        // A commander may expel everyone but himself, a captain just plain members, so a captain
        // who opens another captain gets no button for it.
        if (commands ? !isSelf : ownRole == kClanCaptain && player.auth == kClanMember) actions.push_back(kExpel);
    } else if (player.clan_flag != -1) {
        // A `clan_flag` of -1 counts as no clan. Whoever has a clan can have it shown; whoever has
        // none can be invited, but only by a player who is in a clan and is more than a plain
        // member.
        actions.push_back(kShowClan);
    } else if (hub().getClanFlag() != -1 && ownRole != kClanMember) {
        actions.push_back(kInvite);
    }
    if (!isSelf) actions.push_back(title == kFriends ? kDeleteFriend : kAddFriend);
    return actions;
}

void childrenLayer::setPosition(Vec2 position) { Layer::setPosition(keepInWindow(position, extent_)); }

void childrenLayer::callbackButton(Node* sender) {
    switch (static_cast<Action>(sender->tag())) {
        case kVisit: return hub().vistFirendMap(playerId_);
        case kShowClan: panelHost().removelimitLayer(); return panelHost().addlimitLayer(kOtherClan);
        case kInvite: return hub().requestServerData_inviteJoinClan(showAnswerAndClose(this, replyMsg), playerId_);
        case kPromote: return askFirst(Question::PromoteMember, playerId_);
        case kExpel: return askFirst(Question::KickMember, playerId_);
        case kDemote: return askFirst(Question::DemoteMember, playerId_);
        case kAddFriend: return hub().requestServerData_addFirend(showAnswerAndClose(this, replyText), playerId_);
        case kDeleteFriend: return askFirst(Question::DeleteFriend, playerId_);
    }
}
