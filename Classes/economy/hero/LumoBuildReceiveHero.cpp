/*
 * Handles one inbox row: a press on its button is checked against the inbox and the altar, then
 * leads to the conversion panel, to a skip packet for a text notice, or to a request for the hero.
 * The row keeps an index, not a pointer, and looks its message up in the hub's vector on each use.
 */
#include "economy/hero/LumoBuildReceiveHero.h"

#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroScreens.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/lmlimitLayer.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {
enum Tag { kBody = 0, kText = 0, kMenu = 1, kButton = 0 };
}

void LumoBuildReceiveHero::claimHero(const std::string& messageId) {
    // The reply comes after the row has gone, so it is addressed to the manager.
    hub().requestServerData_codeAward_inbox({&heroes(), [](const Json& reply) { callbackServiceData(reply); }},
                                            messageId, "hero");
}

void LumoBuildReceiveHero::callbackServiceData(const Json& reply) {
    // A refused reply ends here, leaving the hero list as it was and showing no success text.
    if (!isAccepted(reply)) return;
    heroes().RefreshHeroList(reply["data"]);
    showWarning("领取成功");
}

void LumoBuildReceiveHero::setUp(int inboxIndex) {
    observeInboxTouch(this, find<Menu>({kBody, kMenu}));
    UpDate(inboxIndex);
}

void LumoBuildReceiveHero::UpDate(int inboxIndex) {
    index_ = inboxIndex;
    setText(find({kBody, kText}), message() ? message()->message : "");
}

const struct_message* LumoBuildReceiveHero::message() const {
    // std::ssize is signed, so a negative index compares correctly. With 3 messages, index 2 is
    // found and index 3 gives null.
    return index_ >= 0 && index_ < std::ssize(hub().messageVector) ? &hub().messageVector[index_] : nullptr;
}

void LumoBuildReceiveHero::OnMenuClicked(Node* sender) {
    if (sender->tag() != kButton || !message()) return;
    if (!heroes().getIsHeveHeroAltar()) return showWarning("请建造英雄祭坛");
    // For a hero already owned nothing is sent from here; the conversion panel takes over with the
    // same inbox index.
    if (message()->hasHero) return panelHost().addHeroConvertLayer(index_);
    ReceiveCallback();
}

void LumoBuildReceiveHero::ReceiveCallback() {
    if (message()->isText) {
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_SKIP>({}, message()->type, std::to_string(message()->rid));
    } else {
        claimHero(message()->uid);
    }
    refreshInbox();
}
