/*
 * Runs the friends page, whose buttons change the list shown with it. On opening it shows the
 * friends, or asks for recommended players if there are none. The reply handlers put what they
 * receive into the hub and then name the list to show, so the hub must be filled first.
 */
#include "economy/social/LumoBuildSearchFriend.h"

#include "core/Text.h"
#include "data/DataManager.h"
#include "dialog/TextField.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/ClansUiLayer.h"
#include "economy/social/SocialNames.h"
#include "economy/social/SocialWidgets.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

enum Tag { kBar = 0, kFieldPlace = 0, kOwnNumber = 1, kHint = 2, kButtons = 3 };
enum Button { kSearch, kRecommend, kBackToFriends };
constexpr int kLongestNumber = 10;

}  // namespace

void LumoBuildSearchFriend::setUp() {
    Node* bar = child(kBar);
    // The field is the page's child but its place is the bar's, so the bar's corner is added: a
    // bar at (100, 400) and a place at (30, 20) give (130, 420).
    field_ =
        addChild(createSocialField(bar->boundingBox().origin() + bar->child(kFieldPlace)->position(), kLongestNumber));
    setFittedText(bar->child(kOwnNumber), fmt::format("您的帐号ID：{}", hub().getSequence_id()));
    fitSmallScreen(bar->child(kHint));

    // Without friends the hint is shown as well, and the list waits for the server's reply.
    if (hub().friendVector.empty()) {
        requestRecommendations();
        bar->child(kHint)->setVisible(true);
    } else {
        ClansUiLayer::showBehind(this, social::kFriends);
    }
    tutorial().exctrueScript("friend");
}

void LumoBuildSearchFriend::OnMenuFriendClicked(Node* sender) {
    LumoBuildLayer& host = panelHost();
    const bool popupIsOpen = host.popup(LumoBuildLayer::kPlayerActions) != nullptr;
    // While a player's actions are open, a click on any of the buttons only closes them and brings
    // the hint back. Otherwise the hint is hidden and the button does its work.
    find({kBar, kHint})->setVisible(popupIsOpen);
    if (popupIsOpen) return host.removechildLayer();

    // Done before the switch, since going back to the friends closes the window this page is in.
    find({kBar, kButtons, kBackToFriends})->setVisible(true);
    switch (sender->tag()) {
        case kSearch:
            return hub().requestServerData_searchFirend({this, &LumoBuildSearchFriend::SearchFriend},
                                                        field_->getString());
        case kRecommend: return requestRecommendations();
        case kBackToFriends: host.removelimitLayer(); return host.addlimitLayer(social::kFriends);
    }
}

void LumoBuildSearchFriend::requestRecommendations() {
    hub().requestServerData_recomendFirend({this, &LumoBuildSearchFriend::RecommendFriend});
}

void LumoBuildSearchFriend::SearchFriend(const Json& reply) {
    // The old list goes before the reply is judged, so a refused search leaves no earlier result
    // on show.
    ClansUiLayer::removeFrom(this);
    if (!isAccepted(reply)) return showWarning(replyText(reply));

    // The reply says nothing of a clan role or of whether the player found is this one, so the record keeps those.
    const Json& found = reply["data"];
    // A reference, so the assignments below change the hub's own record, and they must be done
    // before the list is shown.
    struct_playerInfo& player = hub().searchFriendInfo;
    player.uid = found["fid"].asString();
    player.level = found["level"].asInt();
    player.nick_name = found["nick_name"].asString();
    player.cup = found["cup"].asInt();
    player.clan_name = found["clan_name"].asString();
    player.clan_id = found["clan_id"].asString();
    player.clan_flag = found["clan_flag"].asInt();
    ClansUiLayer::showBehind(this, social::kFoundFriend);
}

void LumoBuildSearchFriend::RecommendFriend(const Json& reply) {
    hub().requestGetRecomendFirend(reply["data"]["friends"]);
    ClansUiLayer::showBehind(this, social::kRecommendedFriends);
}
