/*
 * Builds the clan board, fills its feed and sends troops to the members who ask for them. With a
 * clan, `init` requests the feed, and each reply rebuilds all the rows from the hub's records. A
 * row and its send button both carry the record's index as their tag, which is how a tap finds its
 * request. The tap opens a picker on the board; its choice goes to the server, and the answer
 * refreshes the picker or closes it, which fetches the feed anew.
 */
#include "economy/social/ClansMessageLayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/ClanBoardParts.h"
#include "economy/social/DonationPicker.h"
#include "economy/social/SocialWidgets.h"
#include "sprite/TileMapSprite.h"

using namespace engine;
using namespace GameConstants;

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kRowPitch = 1.1f;  // in row heights
constexpr int kPicker = 0;

Label* addBlackText(Node* parent, std::string text, int fontSize, Vec2 at, float widthShare) {
    Label* label = place(parent, getLable(std::move(text), fontSize), at.x, at.y);
    label->setColor(kBlack);
    shrinkToWidth(label, parent->width() * widthShare);
    return label;
}

// Gives up one unit of the kind, the first in the hub's army; without one, nothing happens.
void removeFromCamp(const std::string& troop) {
    const SpriteList& units = hub().armySpriteVector;
    const auto unit = std::ranges::find(units, troop, &TileMapSprite::getSpriteModelName);
    if (unit != units.end()) hub().requestSendArmy(*unit);
}

}  // namespace

bool ClansMessageLayer::init() {
    for (const char* sheet : {"Public_pictures/Ui_GameMenu.plist", ArticledragSheet, PublicPicturesSheet})
        SpriteFrame::loadSheet(sheet);
    // The flag is shared by all boards, so a reply that never came would otherwise block donations
    // on this one too.
    isSend = false;
    board_ = clanBoard::addBoard(this, hub().isTablet() ? "infokuang_Mini.png" : "infokuang.png", 1,
                                 {this, &ClansMessageLayer::ClosedMoveLayer});

    Node* header = nullptr;
    if (hub().getClan_auth() == kNoClanRole) {
        addPicture(board_, "noclan_spirt.png", 0.45f, 0.4f);
        header = addPicture(board_, "noclan_info.png", 0.44f, 0.9f);
    } else {
        list_ = board_->addChild(make<Layer>());
        header = addClanHeader();
        // The reply lays out its rows by `scroller_.area`, which is set further down, so it must
        // not be handled before `init` has got there.
        updata();
    }
    header->setAnchor({0.5f, 1});
    // Leaves the feed what is below the header, less a gap of a tenth of the header: a board 600
    // high with a header of 100 leaves 490.
    scroller_.area = {0, 0, board_->width(), board_->height() - 1.1f * header->height()};

    OpenMoveLayer();
    listenForTouches(clanBoard::kTouchPriority, Swallow::Yes);
    return true;
}

Node* ClansMessageLayer::addClanHeader() {
    const struct_clan& clan = hub().clanInfo;
    Sprite* header = addPicture(board_, "xinxilan_1.png", 0.44f, 1);
    place(header, createFlag(clan.flag, FlagPicture::Large), 0.2f, 0.4f);
    addBlackText(header, clan.clan_name, 35, {0.6f, 0.7f}, 0.6f);
    place(header, getPandelLable(std::to_string(clan.total_cup)), 0.82f, 0.2f);
    return header;
}

void ClansMessageLayer::updata() { hub().requestServerData_clanRecord({this, &ClansMessageLayer::CreateMessageLayer}); }

void ClansMessageLayer::CreateMessageLayer(const Json& reply) {
    list_->removeAllChildren();
    // The hub takes the data first, because the rows are built from its vector and later taps look
    // up their request there.
    hub().requestClanRecord(reply["data"]);
    const int count = std::ssize(hub().clanRecordVector);
    for (int index = 0; index < count; ++index) addRow(index, hub().clanRecordVector[index]);

    // Row 0 stands for the height of all rows, and an empty feed has none to ask. Five rows of 100
    // make 550; in an area of 490 that leaves 60 to scroll.
    const float feedHeight = count == 0 ? 0 : count * kRowPitch * list_->child(0)->height();
    scroller_.limit = std::max(0.0f, feedHeight - scroller_.area.height);
}

void ClansMessageLayer::addRow(int index, const Json& record) {
    Sprite* row = clanBoard::createRow(record);
    // Counts down from the top of the area: rows 100 high stand 50, 160 and 270 below it. The last
    // argument is the tag.
    list_->addAt(row, Vec2(0, scroller_.area.height) + row->size().at(0.52f, -0.5f - kRowPitch * index), 1, index);

    const bool isRequest = clanBoard::isTroopRequest(record);
    // A request's name gets less width, as the send button stands to its right.
    addBlackText(row, record["nick_name"].asString(), 22, {0.23f, 0.8f}, isRequest ? 0.37f : 0.72f)
        ->setAnchor({0, 0.5f});
    const auto age = static_cast<float>(hub().getServerTime() - record["time"].asInt64());
    place(row, getNumberLable(getTimeString(age)), 0.78f, 0.06f)->setAnchor({0.5f, 0});
    if (isRequest) addSendButton(row, record);

    const Size box(row->width() * 0.75f, row->height() * 0.7f);
    fitSmallScreen(place(row, create_auto(record["content"].asString(), 22, box), 0.5f, 0.3f));
}

void ClansMessageLayer::addSendButton(Node* row, const Json& request) {
    auto* button = ImageItem::create("buttonbing_0.png", "buttonbing_1.png", "buttonbing_2.png",
                                     {this, &ClansMessageLayer::CreateArmyLayer});
    Menu* menu = row->addChild(Menu::create());
    // Rows scroll past the edges of the area, and their buttons must not take taps there.
    menu->limitTouchesTo(scroller_.area);
    fitSmallScreen(menu->addAt(button, row->size().at(0.75f, 0.56f), 1, row->tag()));

    const bool isOwn = request["uid"].asString() == hub().getGID();
    // Full means no space at all: 19 of 20 still leaves the button enabled, whatever the size of
    // the troops at hand.
    const bool isFull = request["cur_housing_space"].asInt() >= request["max_housing_space"].asInt();
    button->setVisible(!isOwn);
    button->setEnabled(!isOwn && !isFull && request["send_soldier_count"].asInt() < DonationPicker::kSendLimit);
}

void ClansMessageLayer::OpenMoveLayer() { board_->runAction(act::moveTo(kSlideSeconds, {0, 0})); }

void ClansMessageLayer::ClosedMoveLayer() { clanBoard::slideOut(board_, kSlideSeconds); }

DonationPicker* ClansMessageLayer::picker() const { return board_->child<DonationPicker>(kPicker); }

void ClansMessageLayer::CreateArmyLayer(Node* sender) {
    if (hub().getAllArmySpace() == 0) return showWarning(NoticeTexts[kTrainFirst]);
    const Json& request = hub().clanRecordVector[sender->tag()];
    // A second tap for the same member keeps the picker that is open.
    if (picker() && picker()->memberId() == request["uid"].asString()) return;

    // The old picker goes first, so that `picker()` finds just one child under the tag.
    board_->removeChildByTag(kPicker);
    auto* panel = make<DonationPicker>(request, MenuItem::Handler(this, &ClansMessageLayer::SendArmy),
                                       MenuItem::Handler(this, &ClansMessageLayer::CloseArmyLayer));
    const Node* row = list_->child(sender->tag());
    // The picker hangs on the board, not on the list, so the list's scrolled position has to be
    // added.
    const Vec2 besideRow = list_->position() + row->position() + row->size().at(1.3f, -0.2f);
    board_->addAt(panel, keepInWindow(besideRow, panel->size()), 0, kPicker);
}

void ClansMessageLayer::CloseArmyLayer() {
    board_->removeChildByTag(kPicker);
    updata();
}

void ClansMessageLayer::SendArmy(Node* sender) {
    if (isSend) return;
    isSend = true;
    // Copied now, since the picker may be closed before the reply comes.
    const std::string memberId = picker()->memberId(), troop = TroopCodes[sender->tag()];
    hub().requestServerData_sendArmy(
        [board = Weak(this), memberId, troop](const Json& reply) { CallBackSendArmy(board, memberId, troop, reply); },
        memberId, troop);
}

void ClansMessageLayer::CallBackSendArmy(ClansMessageLayer* board, const std::string& memberId,
                                         const std::string& troop, const Json& reply) {
    if (isAccepted(reply)) {
        removeFromCamp(troop);
        if (board) board->UpdataArmyLayer(memberId, reply["data"]["record"]);
    }
    showWarning(NoticeTexts[isAccepted(reply) ? kReinforcementsSent : kReinforcementsFailed]);
    hub().refeshAchiTask(reply);
    // Reached after a refusal as well, or no further donation could be sent from this board.
    isSend = false;
}

void ClansMessageLayer::UpdataArmyLayer(const std::string& memberId, const Json& request) {
    DonationPicker* open = picker();
    // Meanwhile the player may have closed the picker or opened another member's, which this
    // record does not concern.
    if (!open || open->memberId() != memberId) return;
    open->refresh(request);
    // Asked only after the refresh, so that the donation just made is counted.
    if (!open->takesMore()) CloseArmyLayer();
}
