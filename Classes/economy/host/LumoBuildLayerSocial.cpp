/*
 * Opens and closes the social windows: the general window with its player actions, the clan editor
 * with its flag picker, and the clan board. Most are found again by tag in the popup container.
 * The clan board is the one that waits for the server: it opens when the reply to its request
 * arrives.
 */
#include "economy/host/LumoBuildLayer.h"

#include "data/DataManager.h"
#include "dialog/LoadingLayer.h"
#include "economy/social/ClansMessageLayer.h"
#include "economy/social/LumoBuildClanIcon.h"
#include "economy/social/LumoBuildCompileClan.h"
#include "economy/social/LumoBuildCreatName.h"
#include "economy/social/childrenLayer.h"
#include "economy/social/lmlimitLayer.h"
#include "render/Texture.h"

using namespace engine;

void LumoBuildLayer::addlimitLayer(const std::string& title, const std::string& second, const std::string& third,
                                   int number) {
    open(make<lmlimitLayer>(title, second, third, number), kSocialWindow, Pop::No);
}

// Clears the window together with what may lie around it: overlay, speech bubble and player
// actions. Touches go back to the map only if the chat is not shown, since the chat would still be
// covering it.
void LumoBuildLayer::removelimitLayer() {
    popupContainer_->removeChildByTag(kSocialOverlay);
    popupContainer_->removeChildByTag(kSpeechBubble);
    discard(kSocialWindow);
    removechildLayer();
    if (!isChatShown()) resumeGameTouch();
    LoadingLayer::removeLoadLayer();
}

void LumoBuildLayer::addchildLayer(Vec2 position, const std::string& title, int index) {
    popupContainer_->addAt(make<childrenLayer>(title, index), position, 0, kPlayerActions);
}

void LumoBuildLayer::removechildLayer() {
    if (popup(kPlayerActions)) discard(kPlayerActions);
}

void LumoBuildLayer::addCompleClanLayer(int flag) {
    open(LumoBuildCompileClan::runThisNode("lmbResources/Ui_CompileClan.lmbi", flag), kClanEditor, Pop::Yes);
}

// Brings back an editor that is already open, now with the given flag. It does not create one, so
// addCompleClanLayer() has to come first.
void LumoBuildLayer::showCompleClanLayer(int flag) {
    paushGameTouch();
    auto* editor = popup<LumoBuildCompileClan>(kClanEditor);
    if (!editor) return;
    editor->changeIcon(flag);
    editor->setVisible(true);
    editor->AddTextField();
}

// Empties the whole container, so a flag picker lying over the editor goes too.
void LumoBuildLayer::removeCompleClanLayer() {
    popupContainer_->removeAllChildren();
    Texture::dropUnused();
}

void LumoBuildLayer::addClanIconLayer(bool creating, LumoBuildCreateClan* creatingPanel) {
    open(LumoBuildClanIcon::runThisNode("lmbResources/Ui_ClanIcon.lmbi", creating, creatingPanel), kFlagPicker,
         Pop::Yes);
}

void LumoBuildLayer::removeClanIconLayer() { discard(kFlagPicker); }

void LumoBuildLayer::addNotifyLayer() { hub().requestServerData_clanRecord({this, &LumoBuildLayer::getNotifyLayer}); }

void LumoBuildLayer::getNotifyLayer(const Json& reply) {
    // A second reply, after two quick requests for example, must not stack another board on the
    // first.
    if (popup(kClanBoard)) return;

    // The clan's figures are stored before the board is created. Without a clan role, or without a
    // clan object in the reply, they stay as they were and the board opens all the same.
    if (const Json& clan = reply["data"]["clan_info"]; hub().getClan_auth() != kNoClanRole && clan.isObject()) {
        hub().clanInfo.flag = clan["clan_flag"].asInt();
        hub().clanInfo.clan_name = clan["clan_name"].asString();
        hub().clanInfo.total_cup = clan["clan_total_cup"].asInt();
    }
    open(create<ClansMessageLayer>(), kClanBoard, Pop::No);
}

void LumoBuildLayer::removeNotifyLayer() { close(kClanBoard); }

void LumoBuildLayer::createName() {
    popupContainer_->addChild(LumoBuildCreatName::runThisNode("lmbResources/Ui_CreatName.lmbi"));
}
