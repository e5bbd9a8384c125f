/*
 * Shows one list of the social window, chosen by name. The constructor either requests the entries
 * or builds the page at once; a reply is handed to the hub first, and then `addDateLayer` builds
 * header, rows and buttons from the hub's data. Each row button has its row as its tag, which
 * leads a tap back to the entry. Scrolling moves this whole layer, so the buttons are enabled anew
 * from its position, and popups are placed with that position added.
 */
#include "economy/social/ClansUiLayer.h"

#include <algorithm>

#include "Engine.h"
#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "dialog/LoadingLayer.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/ClanRows.h"
#include "economy/social/SocialLists.h"
#include "economy/social/SocialNames.h"
#include "economy/social/childrenLayer.h"
#include "economy/social/lmlimitLayer.h"

using namespace engine;
using namespace social;
using enum SocialList::RowButton;

namespace {

constexpr int kTouchPriority = 10;
constexpr int kButtonsZ = 10, kBehindControlsZ = -10;
constexpr int kSearchResults = 100;

// Takes fractions of the frame: in a frame 800 by 400 at (100, 50), the point (0.5, 0.57) is (500,
// 278). Fractions below 0 or above 1 lie outside the frame.
Vec2 pointIn(const Rect& frame, float x, float y) { return frame.origin() + frame.size().at(x, y); }

/// What has scrolled under the tabs must not take their touches.
void limitMenus(Node* node, const Rect& visible) {
    // The search ends at a menu; only other nodes are searched for menus further down.
    if (auto* menu = dynamic_cast<Menu*>(node)) return menu->limitTouchesTo(visible);
    for (Node* child : node->children()) limitMenus(child, visible);
}

}  // namespace

// `name_` is declared before `list_`, so the lookup reads the name after it has been moved in.
ClansUiLayer::ClansUiLayer(const Rect& visible, std::string name)
    : name_(std::move(name)), list_(findSocialList(name_)), buttons_(addChild(Menu::create(), kButtonsZ)) {
    scroller_.area = visible;
    setTouchPriority(kTouchPriority);
    // An unknown name, or a clan page with no clan to show, leaves the layer empty. Beyond this
    // point `list_` is not null, and the methods that build the page rely on it.
    if (!list_ || (name_ == kOwnClan && hub().getClanId() == kNoClan) || (name_ == kOtherClan && nowClanId == kNoClan))
        return;
    requestEntries() ? LoadingLayer::addLoadLayer() : addDateLayer();
}

void ClansUiLayer::removeFrom(Node* panel) { panel->removeChildByTag(kSearchResults); }

void ClansUiLayer::showBehind(Node* panel, const std::string& name) {
    // Two lists would otherwise share the tag, and a later removal by tag could not tell them
    // apart.
    removeFrom(panel);
    const Size window = windowSize();
    const Rect visible(window.at(0.095f, 0.085f), {window.width * 0.81f, window.height * 0.55f});
    panel->addChild(make<ClansUiLayer>(visible, name), kBehindControlsZ, kSearchResults);
}

std::string ClansUiLayer::shareMenu() {
    return fmt::format("来排行榜上和我一较高下吧！我的邀请码：{}", hub().getspread_code());
}

bool ClansUiLayer::requestEntries() {
    if (name_ == kPlayerRanking) {
        hub().requestServerData_playerRank({this, &ClansUiLayer::getServiceTopPlayer});
    } else if (name_ == kClanRanking) {
        hub().requestServerData_TopclanRank({this, &ClansUiLayer::getServiceTopClans});
    } else if (name_ == kRecommendedClans) {
        hub().requestServerData_recommendClan({this, &ClansUiLayer::getServiceJoinClans});
    } else if (name_ == kOwnClan || name_ == kOtherClan) {
        hub().requestServerData_clanRank({this, &ClansUiLayer::getServiceClansInfo},
                                         name_ == kOwnClan ? hub().getClanId() : nowClanId);
    } else if (name_ == kBattleLog && hub().battleRecordVector.empty()) {
        // Asked for only while the hub holds no records. Otherwise the chain runs on to `false`,
        // and the constructor shows the records at hand.
        hub().requestServerData_BattleRecord({this, &ClansUiLayer::getServiceBattlelog});
    } else if (name_ == kInbox) {
        hub().requestServerData_getInviteMessage({this, &ClansUiLayer::getServiceInBox});
    } else {
        return false;
    }
    return true;
}

void ClansUiLayer::getServiceTopPlayer(const Json& reply) {
    hub().requestTopPlayer(reply["data"]);
    addDateLayer();
}

void ClansUiLayer::getServiceTopClans(const Json& reply) {
    hub().requestTopClanRank(reply["data"]);
    addDateLayer();
}

void ClansUiLayer::getServiceJoinClans(const Json& reply) {
    hub().requestRecommandClan(reply["data"]);
    addDateLayer();
}

void ClansUiLayer::getServiceClansInfo(const Json& reply) {
    if (!isAccepted(reply)) {
        // `addDateLayer`, which normally takes the loading layer down, is not reached after a
        // refusal.
        LoadingLayer::removeLoadLayer();
        return showWarning(replyMsg(reply));
    }
    hub().requestClanPlayer(reply["data"]);
    addDateLayer();
}

void ClansUiLayer::getServiceBattlelog(const Json& reply) {
    hub().requestBattleRecord(reply["data"]);
    addDateLayer();
}

void ClansUiLayer::getServiceInBox(const Json& reply) {
    hub().requestMessage(reply["data"]);
    addDateLayer();
}

int ClansUiLayer::entryCount() const {
    if (name_ == kBattleLog) return std::ssize(hub().battleRecordVector);
    if (name_ == kInbox) return std::ssize(hub().messageVector);
    // Apart from the log and the inbox, a list holds clans if its button shows a clan, and players
    // otherwise.
    return list_->button == ShowClan ? std::ssize(listedClans(name_)) : std::ssize(listedPlayers(name_));
}

void ClansUiLayer::addDateLayer() {
    // The constructor also comes straight here without a request, so there may be no loading layer
    // to remove.
    LoadingLayer::removeLoadLayer();
    SpriteFrame::loadSheet("Public_pictures/Ui_Auxiliary.plist");
    const Rect frame = lmlimitLayer::listFrame();
    const int count = entryCount();
    // An empty log gets a picture in place of the header and rows, and no scrolling is set up.
    if (name_ == kBattleLog && count == 0) {
        addAt(Sprite::create("inbox_null.png"), frame.center());
        return;
    }

    addHeader(frame);
    for (int index = 0; index < count; ++index) addRow(index, frame);
    // Keeps the order of the rows, so that a button's tag is also the index of its player's id.
    for (const struct_playerInfo& player : listedPlayers(name_)) playerIds_.push_back(player.uid);

    // Only rows beyond the first page add to the way: 10 rows at 4 a page, with 0.25 per row in a
    // frame 400 high, give 600. A list that fits on one page gives 0.
    scroller_.limit = std::max(0, count - list_->spacing.rowsPerPage) * frame.height * list_->spacing.scrollPerRow;
    // Walks the children there are now, so it has to follow the building of the rows.
    limitMenus(this, scroller_.area);
    enableVisibleButtons();
    setTouchEnabled(true);
}

void ClansUiLayer::addHeader(const Rect& frame) {
    const Vec2 position = pointIn(frame, 0.5f, 0.57f);
    if (name_ == kClanRanking) addAt(LumoBuildTopClanInfo::runThisNode("lmbResources/Ui_TopClanInfo.lmbi"), position);
    if (name_ != kOwnClan && name_ != kOtherClan) return;
    addAt(LumoBuildClanInfo::runThisNode("lmbResources/Ui_ClanInfo.lmbi"), position);

    const auto addClanButton = [&](ClanButton button, const std::string& stem, float height) {
        // The inner handler copies `button`, which is a parameter of the outer lambda and is gone
        // by the time of a tap.
        auto* item = ImageItem::create(stem + "_0.png", stem + "_1.png", {this, [=, this] { OnMenuClanSet(button); }});
        buttons_->addAt(item, pointIn(frame, 0.83f, height));
    };
    // This is the player's own role, also on another clan's page: joining is offered only to a
    // player who has no clan.
    const int role = hub().getClan_auth();
    if (name_ == kOwnClan) addClanButton(kLeave, "leader_clan", 0.725f);
    if (name_ == kOwnClan && role == kClanCommander) addClanButton(kEdit, "edit", 0.635f);
    if (name_ == kOtherClan && role == kNoClanRole) addClanButton(kJoin, "join", 0.72f);
}

void ClansUiLayer::addRow(int index, const Rect& frame) {
    // With `top` 0.5 and `step` 0.25, rows 0, 1 and 2 stand at 0.5, 0.25 and 0; later ones go
    // below the frame until they are scrolled up.
    const float height = list_->spacing.top - index * list_->spacing.step;
    addAt(list_->makeRow(index), pointIn(frame, 0.5f, height));
    if (list_->button == None) return;

    const Vec2 position =
        name_ == kBattleLog ? pointIn(frame, 0.59f, height + 0.2f) : pointIn(frame, 0.84f, height + 0.05f);
    buttons_->addAt(ImageItem::create("set_0.png", "set_1.png", {this, &ClansUiLayer::OnMenuSetClicked}), position, 0,
                    index);
}

void ClansUiLayer::enableVisibleButtons() {
    for (Node* button : buttons_->children()) {
        Rect box = button->boundingBox();
        // The box ignores how far this layer has scrolled: one at y = 40 counts as 140 when the
        // layer is at 100. Any overlap with the visible area enables the button.
        box.y += position().y;
        static_cast<MenuItem*>(button)->setEnabled(box.intersects(scroller_.area));
    }
}

void ClansUiLayer::touchMoved(const Touch& touch) {
    if (scroller_.drag(this, touch)) enableVisibleButtons();
}

void ClansUiLayer::touchEnded(const Touch&) {
    // The refresh goes along as a callback because the buttons depend on where the layer comes to
    // rest.
    scroller_.release(this, {this, &ClansUiLayer::enableVisibleButtons});
    panelHost().removechildLayer();
}

void ClansUiLayer::OnMenuSetClicked(Node* sender) {
    panelHost().removechildLayer();
    const int row = sender->tag();
    switch (list_->button) {
        case PlayerActions: return showPlayerActions(sender);
        case VisitMember:
            // The player's own row does nothing.
            if (const struct_playerInfo& member = hub().clanMemberVector[row]; !member.self)
                hub().vistFirendMap(member.uid);
            return;
        case VisitAttacker: return hub().vistFirendMap(hub().battleRecordVector[row].attacker_id);
        case ShowClan:
            panelHost().removelimitLayer();
            // Must be set before the new page is added, whose constructor reads it to request the
            // clan.
            nowClanId = listedClans(name_)[row].clan_id;
            return panelHost().addlimitLayer(kOtherClan);
        case None: return;
    }
}

void ClansUiLayer::showPlayerActions(const Node* button) {
    const auto players = listedPlayers(name_);
    // Searches by id because the row may no longer match: the player built into row 3 may now be
    // at index 5, and the popup must get 5.
    const auto player = std::ranges::find(players, playerIds_[button->tag()], &struct_playerInfo::uid);
    // The own row of a list may offer nothing at all, and then an empty popup would only be in the way.
    if (player == players.end() || childrenLayer::actionsFor(name_, *player).empty()) return;
    // The button's position is relative to the layer, so the scrolled offset is added to put the
    // popup beside it.
    panelHost().addchildLayer(button->position() + position(), name_, static_cast<int>(player - players.begin()));
}

void ClansUiLayer::OnMenuClanSet(ClanButton button) {
    LumoBuildLayer& host = panelHost();
    // With the popup open, a tap only closes it, and the button has to be tapped again.
    if (host.popup(LumoBuildLayer::kPlayerActions)) return host.removechildLayer();

    host.removelimitLayer();
    switch (button) {
        case kLeave: host.addmessageLayer(Question::LeaveClan); break;
        case kEdit: host.addCompleClanLayer(hub().clanInfo.flag); break;
        // `nowClanId` is the clan whose page was just shown, since the join button appears on no
        // other page.
        case kJoin: host.addmessageLayer(Question::JoinClan, nowClanId); break;
    }
    ShareClass::getInstance()->hideKeybroad();
}
