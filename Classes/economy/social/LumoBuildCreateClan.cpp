/*
 * Carries a new clan from two text fields through check, payment and creation. The Json made at
 * the click holds flag, name and description, and the notification's payload brings them to
 * updateClan(). From there on the steps are static and reach the page through openPage().
 * waitsForServer_ stops a second click while a request is out.
 */
#include "economy/social/LumoBuildCreateClan.h"

#include "Economy.h"
#include "chat/SocketHelper.h"
#include "core/Notifications.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "data/MSGObject.h"
#include "dialog/TextField.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialWidgets.h"
#include "economy/social/lmlimitLayer.h"

using namespace engine;

namespace {

enum Tag { kFlagHolder = 1, kDescriptionAnchor = 2, kNameAnchor = 5 };

// Null when no such page is open, which both callers test for.
LumoBuildCreateClan* openPage() {
    return panelHost().getPopupContainer()->find<LumoBuildCreateClan>(
        {LumoBuildLayer::kSocialWindow, lmlimitLayer::kContent});
}

}  // namespace

void LumoBuildCreateClan::setUp(int flag) {
    CreateClanNameTextField();
    CreateClanExplanationTextField();
    setIcon(flag);
    // In the host's name, so that there is one observer however many pages come and go.
    Notifications::observe("create_clan", {&panelHost(), &LumoBuildCreateClan::updateClan});
}

void LumoBuildCreateClan::setIcon(int flag) {
    flag_ = flag;
    showFlag(child(kFlagHolder), flag, FlagPicture::Large);
}

void LumoBuildCreateClan::CreateClanNameTextField() {
    nameField_ = addChild(createSocialField(child(kNameAnchor)->position(), kLongestClanName));
}

void LumoBuildCreateClan::CreateClanExplanationTextField() {
    const Vec2 position = child(kDescriptionAnchor)->position() + Vec2(0, hub().isTablet() ? 5 : 0);
    descriptionField_ = addChild(createSocialField(position, kLongestClanDescription));
}

void LumoBuildCreateClan::OnMenuSelectClanClicked() {
    panelHost().addClanIconLayer(true, this);
    removeChild(nameField_);
    removeChild(descriptionField_);
}

void LumoBuildCreateClan::OnMenuClanMoneyClicked() {
    // A click also counts for nothing while the shortfall dialog is up, so one clan is not paid
    // for twice over.
    if (waitsForServer_ || panelHost().popup(LumoBuildLayer::kShortfall)) return;
    waitsForServer_ = true;
    const std::string &name = nameField_->getString(), &description = descriptionField_->getString();
    // Flag 7, name "Lions" and description "Hi" become a node named "7" that holds {"Lions":
    // "Hi"}.
    checkedClan_ = Json(std::to_string(flag_), Json::object().set(name, description));
    hub().requestServerData_checkClanNameAndInfo({this, &LumoBuildCreateClan::onHttpRequestcheck}, name, description);
}

void LumoBuildCreateClan::onHttpRequestcheck(const Json& reply) {
    // Cleared before the payment, so that a player who does not pay can click again; updateClan()
    // sets it once more.
    waitsForServer_ = false;
    if (!isAccepted(reply)) return showWarning(replyMsg(reply));
    spending().executeCostResource(rules::kClanPrice, ResourceType::Iron, nullptr, NorlmalResourceFunction::CreateClan,
                                   checkedClan_);
}

void LumoBuildCreateClan::updateClan(Object* payload) {
    if (auto* page = openPage()) page->waitsForServer_ = true;
    // Unpacks what the click packed: the node's name is the flag, its first child's name the
    // clan's name and that child's value the description.
    const Json clan = MSGObject::nodeOf(payload);
    const int flag = toInt(clan.name());
    // The handler captures the flag alone, so it can run after the page has gone.
    hub().requestServerData_createClan([flag](const Json& reply) { callBack(reply, flag); }, clan.name(),
                                       clan[0].name(), clan[0].asString());
}

void LumoBuildCreateClan::callBack(const Json& reply, int flag) {
    if (!isAccepted(reply)) {
        if (auto* page = openPage()) page->waitsForServer_ = false;
        // The price was taken before the clan was asked for, so a refusal gives it back.
        hub().AddIron(rules::kClanPrice);
        return showWarning(replyMsg(reply));
    }
    hub().setClanId(reply["data"]["clan_id"].asString());
    hub().setClan_auth(reply["data"]["clan_auth"].asInt());
    // The flag comes from the request, while the id and the role come from the reply.
    hub().setClanFlag(flag);
    // Must follow setClanId(), since the chat joins by the id stored there.
    if (SocketHelper* chat = SocketHelper::getInstance(); chat->isConnected())
        chat->joinLegion(SocketHelper::kJoinLegion, hub().getClanId());

    LumoBuildLayer& host = panelHost();
    host.removeClanIconLayer();
    // The player may have closed the window before the reply came.
    if (host.popup(LumoBuildLayer::kSocialWindow)) host.removelimitLayer();
}
