/*
 * Shows a clan's records on a board that slides in from the side. Only when the slide has ended is
 * the feed requested; its reply creates the list, the clan's flag and name, and up to thirty rows.
 * Rows that ask for troops get a button, which opens a popup with what has arrived so far. The
 * button's tag, the row's tag and the place in the hub's `clanRecordVector` all come from one
 * index, so that vector must keep its order while the rows are shown.
 */
#include "economy/social/showNotifyLayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "economy/social/ClanBoardParts.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;
using namespace GameConstants;

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kRowPitch = 0.186f;  // of the window's height
constexpr int kMostRows = 30, kRowsPerPage = 4;
// Row tags start here: the button with tag 3 belongs to the row with tag 103.
constexpr int kFirstRow = 100;

}  // namespace

showNotifyLayer::showNotifyLayer()
    : board_(clanBoard::addBoard(this, "infokuang.png", 0.93f, {this, &showNotifyLayer::callBackClosed})) {
    addPicture(board_, "xinxilan_1.png", 0, 1)->setAnchor({0, 1});
    scroller_.area = {0, 0, 0.4f * width(), 0.75f * height()};
    board_->runAction(
        act::sequence({act::moveTo(kSlideSeconds, {0, 0}), act::call({this, &showNotifyLayer::getInfo})}));
    listenForTouches(clanBoard::kTouchPriority, Swallow::Yes);
}

void showNotifyLayer::getInfo() { hub().requestServerData_clanRecord({this, &showNotifyLayer::addScrollLayer}); }

void showNotifyLayer::addScrollLayer(const Json& reply) {
    // The list is made before the role is checked, so a player without a clan gets an empty list
    // and no flag, name or rows.
    list_ = addChild(make<Layer>());
    list_->setClip(scroller_.area);
    if (hub().getClan_auth() == kNoClanRole) return;

    const Json& clan = reply["data"]["clan_info"];
    place(board_, createFlag(clan["clan_flag"].asInt(), FlagPicture::Large), 0.2f, 0.7f);
    place(board_, getNumberLable(clan["clan_name"].asString()), 0.5f, 0.8f);

    // Must come before the vector is read: the hub is handed the reply here, and the rows are then
    // built from the hub's records.
    hub().requestClanRecord(reply["data"]);
    const int count = std::min<int>(kMostRows, std::ssize(hub().clanRecordVector));
    for (int index = 0; index < count; ++index) addRow(index, hub().clanRecordVector[index]);
    // Ten records leave six beyond the page, so the list may move by 6 * 0.186 = 1.116 of the
    // window's height; four or fewer do not scroll.
    scroller_.limit = std::max(0, count - kRowsPerPage) * kRowPitch * height();
}

void showNotifyLayer::addRow(int index, const Json& record) {
    // The first four rows stand at 0.63, 0.444, 0.258 and 0.072; later ones lie below zero until
    // the list is dragged.
    Sprite* row = place(list_, clanBoard::createRow(record), 0.194f, 0.63f - kRowPitch * index, 0, kFirstRow + index);
    place(row, getLable(record["nick_name"].asString(), 35), 0.3f, 0.8f);
    place(row, getNumberLable(getTimeString(record["time"].asFloat())), 0.8f, 0.06f)->setAnchor({0.5f, 0});
    const Size box(row->width() * 0.826f, row->height() * 0.5f);
    place(row, create_auto(record["content"].asString(), 22, box), 0.25f, 0.45f);
    if (clanBoard::isTroopRequest(record)) {
        addButton(row, "buttonbing_0.png", "buttonbing_1.png", 0.8f, 0.7f, {this, &showNotifyLayer::callOpenArmy})
            ->setTag(index);
    }
}

void showNotifyLayer::callOpenArmy(Node* sender) {
    // Closes the popup of another row first, so that no more than one is open.
    closedArmy();
    // Not on the row itself, where the list's clip would cut it off.
    const Node* row = list_->child(kFirstRow + sender->tag());
    // The row's height is measured within the list, so the list's own shift is added to find where
    // the row appears after scrolling.
    Sprite* popup = addAt(Sprite::create("paibingkuang.png"), {row->width(), row->position().y + list_->position().y});
    popup->setAnchor({0, 0.5f});
    troopPopup_ = popup;

    const Json& received = hub().clanRecordVector[sender->tag()]["soldier_record"];
    // Bounded by both sizes: a shorter record shows fewer icons, and a longer one stops at the
    // last of `TroopCodes`.
    for (int kind = 0; kind < std::min<int>(received.size(), TroopCodes.size()); ++kind) {
        Sprite* icon =
            popup->addAt(Sprite::create(CcPictures[kind]), clanBoard::troopPlace(popup, kind, 0.66f), 0, kind);
        place(icon, getNumberLable(received[kind].asString()), 0, 1);
    }
    addButton(popup, ExitButton0Picture, ExitButton1Picture, 0.95f, 0.92f, {this, &showNotifyLayer::closedArmy});
}

void showNotifyLayer::touchEnded(const Touch&) {
    scroller_.release(list_);
    closedArmy();
}

void showNotifyLayer::callBackClosed() {
    closedArmy();
    // The board can be closed before the feed has come, and then there is no list yet.
    if (list_) list_->removeAllChildren();
    clanBoard::slideOut(board_, kSlideSeconds);
}
