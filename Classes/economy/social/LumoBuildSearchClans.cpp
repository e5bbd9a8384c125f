/*
 * Finds clans by name in two requests. A click has the wording checked, reset_() sends the search
 * if it passes, and _reset() stores the result and shows it. A refusal at either step shows a red
 * message and ends there, leaving any earlier list in place.
 */
#include "economy/social/LumoBuildSearchClans.h"

#include "data/DataManager.h"
#include "dialog/TextField.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/ClansUiLayer.h"
#include "economy/social/SocialNames.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;

namespace {

enum Tag { kInputHolder = 1, kFieldPlace = 0, kField = 99 };
constexpr int kInputHolderZ = 99;

void showRefusal(const Json& reply) { spending().showNolmalMassageLayer(replyMsg(reply), true, kRed); }

}  // namespace

void LumoBuildSearchClans::setUp() {
    Node* holder = child(kInputHolder);
    // Over everything else of the page, the results included.
    holder->setZOrder(kInputHolderZ);
    // The place is the holder's child, as the field becomes, so its position needs no conversion.
    field_ = holder->addChild(createSocialField(holder->child(kFieldPlace)->position(), kLongestClanName), 0, kField);
}

void LumoBuildSearchClans::OnMenuFindClicked() {
    hub().requestServerData_checkClanNameAndInfo({this, &LumoBuildSearchClans::reset_}, field_->getString(), "");
}

void LumoBuildSearchClans::reset_(const Json& reply) {
    if (!isAccepted(reply)) return showRefusal(reply);
    hub().requestServerData_SearchClan({this, &LumoBuildSearchClans::_reset}, field_->getString());
}

void LumoBuildSearchClans::_reset(const Json& reply) {
    if (!isAccepted(reply)) return showRefusal(reply);
    // Stored first, because showBehind() is told only which list to show and is given no data.
    hub().requestSearchClan(reply["data"]);
    ClansUiLayer::showBehind(this, social::kFoundClans);
}
