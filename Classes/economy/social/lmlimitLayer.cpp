/*
 * Builds the social window: a frame, then a heading or a row of tabs chosen by the title, then one
 * content panel below. Each change of tab goes through `upDataNode`, which throws the old panel
 * away and makes a new one from its name. The tab's number is at once its tag, its place in the
 * row and the index of its name in `names_`. Inbox rows are reached by notifications, so that the
 * window can switch their buttons without knowing them.
 */
#include "economy/social/lmlimitLayer.h"

#include "Engine.h"
#include "app/ShareClass.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/LoadingLayer.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/LumoBuildArchivement.h"
#include "economy/shop/Labels.h"
#include "economy/social/ClansUiLayer.h"
#include "economy/social/LumoBuildCreateClan.h"
#include "economy/social/LumoBuildSearchClans.h"
#include "economy/social/LumoBuildSearchFriend.h"
#include "economy/social/SocialNames.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr char kInboxTouchOn[] = "SetOnTouchMessageListNode", kInboxTouchOff[] = "SetOffTouchMessageListNode";

// On a tablet `Ui_SearchClans` becomes Ui_SearchClans_Mini.lmbi, but `Ui_CreateClan` is given a
// suffix without the underscore and becomes Ui_CreateClanMini.lmbi.
std::string layoutFile(std::string_view stem, std::string_view tabletSuffix = "_Mini") {
    return fmt::format("lmbResources/{}{}.lmbi", stem, hub().isTablet() ? tabletSuffix : "");
}

}  // namespace

lmlimitLayer::lmlimitLayer(std::string title, std::string second, std::string third, int flag)
    : names_{std::move(title), std::move(second), std::move(third)}, flag_(flag) {
    const Rect inside = listFrame();
    // The strip that the content may fill: for a frame 500 high it begins 20 above the frame's
    // lower edge and is 400 high, which leaves the top to the heading or tabs.
    clipRect_ = {inside.x, inside.y + inside.height * 0.04f, inside.width, inside.height * 0.8f};
    // The frame comes first, because headings and tabs are placed on it and by its size.
    addFrame();
    upDataNode(addHeadingOrTabs(names_[0]));
}

Rect lmlimitLayer::listFrame() {
    // This sprite serves only to measure the picture, so lists can ask for the frame without
    // having a window.
    const Size size = Sprite::create("Public_pictures/menumax_background.png")->size();
    return {windowSize().center() - size.center(), size};
}

void lmlimitLayer::addFrame() {
    SpriteFrame::loadSheet(GameConstants::RetainPicturesSheet);
    SpriteFrame::loadSheet(GameConstants::PublicPicturesSheet);
    frame_ = addPicture(this, GameConstants::Background1Picture, 0.5f, 0.5f);
    closeMenu_ = frame_->addChild(Menu::create());
    closeMenu_->addAt(ImageItem::create("button_exit_0.png", "button_exit_1.png", {this, &lmlimitLayer::callbackColse}),
                      frame_->size().at(0.93f, 0.93f));
}

std::string lmlimitLayer::addHeadingOrTabs(const std::string& title) {
    if (title == social::kFriends) {
        addHeading(title, 0.91f);
    } else if (title == social::kAchievements) {
        addHeading(title, 0.92f);
    } else if (title == social::kOwnClan || title == social::kOtherClan) {
        addHeading("军团", 0.91f);
    } else if (title == social::kBattleLog) {
        addTabs({kBattles, kInbox});
    } else if (title == social::kClanRanking) {
        addTabs({kTopClans, kTopPlayers, kSearchClan});
    } else {
        // Titles that none of the cases above names get the tabs for finding or founding a clan,
        // and the window then starts with the recommended clans whatever the title was.
        addTabs({kJoinClan, kCreateClan, kSearchClan});
        return social::kRecommendedClans;
    }
    return title;
}

void lmlimitLayer::addHeading(const std::string& text, float height) {
    addPicture(frame_, "Public_pictures/menu_background_0.png", 0.5f, height);
    place(frame_, getLable(text, 35), 0.5f, height);
}

void lmlimitLayer::addTabs(std::initializer_list<TabKind> kinds) {
    SpriteFrame::loadSheet("Public_pictures/Ui_Auxiliary.plist");
    tabMenu_ = frame_->addChild(Menu::create());
    for (const TabKind kind : kinds) {
        // Taken before the tab is added, so the tabs count 0, 1, 2 and stand at 0.1, 0.35 and 0.6
        // of the frame's width.
        const int index = tabMenu_->childCount();
        const auto& pictures = GameConstants::ClanTabButtonPictures;
        auto* tab =
            ImageItem::create(pictures[2 * kind], "", pictures[2 * kind + 1], {this, &lmlimitLayer::callbackButton});
        tab->setAnchor({0, 0.5f});
        tab->setEnabled(index != currentTab_);
        tabMenu_->addAt(tab, frame_->size().at(0.1f + 0.25f * index, 0.92f), 0, index);
    }
}

Node* lmlimitLayer::makeContent(const std::string& name) const {
    if (name == social::kFriends) return LumoBuildSearchFriend::runThisNode(layoutFile("Ui_SearchFriend"));
    if (name == social::kAchievements)
        return LumoBuildArchivement::runThisNode(layoutFile("Ui_Archivement"), clipRect_);
    if (name == social::kCreateClan)
        return LumoBuildCreateClan::runThisNode(layoutFile("Ui_CreateClan", "Mini"), flag_);
    if (name == social::kSearchClans) return LumoBuildSearchClans::runThisNode(layoutFile("Ui_SearchClans"));
    // Names without a panel of their own, among them the inbox and the battle log, are passed on
    // for `ClansUiLayer` to tell apart.
    return make<ClansUiLayer>(clipRect_, name);
}

void lmlimitLayer::upDataNode(const std::string& name) {
    ShareClass::getInstance()->hideKeybroad();
    // The old panel has to go before the new one is made, since both carry the tag by which
    // `SetTouchOpen` finds the content.
    removeChildByTag(kContent);
    // A list that was still waiting for its reply has left its spinner.
    LoadingLayer::removeLoadLayer();
    if (Node* content = addChild(makeContent(name), 0, kContent)) content->setClip(clipRect_);
}

void lmlimitLayer::callbackButton(Node* sender) {
    ShareClass::getInstance()->hideKeybroad();
    // While a player's popup is open, a press on a tab just closes the popup and does not change
    // the tab.
    if (panelHost().popup(LumoBuildLayer::kPlayerActions)) return panelHost().removechildLayer();
    const int tab = sender->tag();
    if (tutorial().blocksIndex(tab) || tab == currentTab_) return;

    // The old tab is released before `currentTab_` is overwritten, as that is the only record of
    // which one it was.
    tabMenu_->child<MenuItem>(currentTab_)->setEnabled(true);
    tabMenu_->child<MenuItem>(tab)->setEnabled(false);
    currentTab_ = tab;
    upDataNode(names_[tab]);
}

void lmlimitLayer::callbackColse() {
    if (tutorial().blocksClose()) return;
    ShareClass::getInstance()->hideKeybroad();
    // The window may be destroyed by this call, so nothing below it may use a member.
    panelHost().removelimitLayer();
    auto* chat = panelHost().popup<LumoBuildTalkingWindow>(LumoBuildLayer::kChatWindow);
    // An open chat gets its edit box back once the window no longer covers it.
    if (chat && chat->IsShow()) chat->AddEditBox();
}

void lmlimitLayer::SetTouchOpen(bool on) {
    // A window with a heading has no tab menu, while the close button is there from the
    // constructor on.
    if (tabMenu_) tabMenu_->setEnabled(on);
    closeMenu_->setEnabled(on);
    if (Node* content = child(kContent)) content->setTouchEnabled(on);
    Notifications::post(on ? kInboxTouchOn : kInboxTouchOff);
}

lmlimitLayer* socialWindow() { return panelHost().popup<lmlimitLayer>(LumoBuildLayer::kSocialWindow); }

void refreshInbox() {
    if (auto* window = socialWindow()) window->upDataNode(social::kInbox);
}

void observeInboxTouch(Node* row, Menu* buttons) {
    // The observers are tied to the row but hold the menu by a plain pointer, so the menu must
    // live at least as long as the row, as a child of it does.
    Notifications::observe(kInboxTouchOn, {row, [buttons] { buttons->setEnabled(true); }});
    Notifications::observe(kInboxTouchOff, {row, [buttons] { buttons->setEnabled(false); }});
}
