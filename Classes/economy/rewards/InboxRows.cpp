/*
 * Fills two kinds of inbox row from the hub's message list and handles their buttons. A gem row
 * folds first and then sends its claim, and the gems are credited when the reply accepts it. A
 * goods row reports the message to the server and, if opened, leads on to the inventory.
 */
#include "economy/rewards/InboxRows.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/Claims.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/lmlimitLayer.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {

constexpr int kBody = 0;
enum BodyTag { kText, kMenu, kDetail };
enum PackageButton { kOpen, kDismiss };

void fill(Node* row, const std::string& text, const std::string& detail) {
    auto* label = row->find<SystemLabel>({kBody, kText});
    label->setText(text);
    // Scales the current font size, not a fixed one, so a second run on the same label would
    // shrink or grow it again: at 0.8, 20 becomes 16 and then 12.8.
    if (isSmallScreen()) label->setFontSize(label->fontSize() * hub().getAndroidscaleX());
    setText(row->find({kBody, kDetail}), detail);
    observeInboxTouch(row, row->find<Menu>({kBody, kMenu}));
}

void callbackServiceData(int gems, const Json& reply) {
    if (isAccepted(reply)) hub().AddGem(gems);
    showWarning(replyMessage(reply));
    // Runs on a refusal too, since the row was already folded when the request went out.
    refreshInbox();
}

void callback_normalOnHttpResponse(const Json& reply) {
    if (!isAccepted(reply)) showWarning(replyMessage(reply));
}

}  // namespace

void LumoBuildReward::setUp(int index) {
    // `at` throws on an index outside the list, so the list must not have shrunk since the rows
    // were counted.
    message_ = hub().messageVector.at(index);
    fill(this, message_.message, fmt::format("x{}", message_.gem));
    fitSmallScreen(find({kBody, kDetail}));
}

void LumoBuildReward::OnMenuRewardClicked(Node* sender) {
    // Keeps a second tap during the fold from sending the claim twice.
    static_cast<MenuItem*>(sender)->setEnabled(false);
    // Not in the popup container: as a second popup it would keep the town paused if the window closed meanwhile.
    floatGems(&panelHost(), {windowSize().width / 2, sender->windowBox().center().y}, message_.gem);
    child(kBody)->runAction(act::sequence({foldRow(), act::call({this, &LumoBuildReward::callbackUpdata})}));
}

void LumoBuildReward::callbackUpdata() {
    // The amount is captured by value and the row is not, so the reply can credit the gems after
    // the row has been destroyed.
    const auto onReply = [gems = message_.gem](const Json& reply) { callbackServiceData(gems, reply); };
    hub().requestServerData_codeAward_inbox(onReply, message_.uid, message_.type);
}

void LumoBuildKnapsackMsg::setUp(int index) {
    message_ = hub().messageVector.at(index);
    fill(this, message_.message, message_.format_time);
}

void LumoBuildKnapsackMsg::OnMenuClicked(Node* sender) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_SKIP>(&callback_normalOnHttpResponse, message_.type,
                                                               std::to_string(message_.rid));
    refreshInbox();
    // Dismissing ends here; opening goes on to the inventory.
    if (sender->tag() != kOpen) return;

    hub().setPackageType(message_.pack_type);
    panelHost().removelimitLayer();
    panelHost().addKnapsackLayer();
}
