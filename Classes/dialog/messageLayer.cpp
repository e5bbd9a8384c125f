/*
 * Fills a confirm card according to its kind, and handles its closing and the reply to a clan
 * request.
 */
#include "dialog/messageLayer.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

messageLayer::messageLayer(int kind, int shownNumber) {
    buildCard(kMenuPriority);
    // The point is fixed in the window, so it is converted into the card's space before use.
    button_->setPosition(card_->toNodeSpace(windowSize().at(0.5f, 0.35f)));
    place(button_, getNameLable(std::to_string(shownNumber)), 0.45f, 0.5f);
    if (kind < 0 || kind > 9) return;

    const Size box{card_->width() * 0.8f, card_->height() * 0.37f};
    place(card_, getLable("你需要更多", getlableSize(35)), 0.52f, 0.84f)->setOutline(kTextRim);
    place(card_, create_auto("是否立刻结束战斗返回基地?", getlableSize(22), box), 0.5f, 0.55f)->setColor(kBlack);
}

void messageLayer::callbackClosed() { panelHost().removeMessageLayer(); }

void messageLayer::creatClan(const Json& reply) {
    // Without a "clan_id" in the reply, neither clan nor iron changes, but the dialog still
    // closes.
    if (const Json& clan = reply["data"]; clan.has("clan_id")) {
        hub().setClanId(clan["clan_id"].asString());
        hub().setClan_auth(clan["clan_auth"].asInt());
        hub().setIron(0);
    }
    // Last, since this may destroy the dialog.
    panelHost().removeMessageLayer();
}
