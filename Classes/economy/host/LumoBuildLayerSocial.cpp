#include "economy/host/LumoBuildLayer.h"

#include "data/DataManager.h"
#include "dialog/LoadingLayer.h"
#include "economy/social/LumoBuildCreatName.h"
#include "render/Texture.h"

using namespace engine;

void LumoBuildLayer::addlimitLayer(const std::string& /*title*/, const std::string& /*second*/,
                                   const std::string& /*third*/, int /*number*/) {
    open(nullptr, kSocialWindow, Pop::No);  // TODO(lmlimitLayer): make<lmlimitLayer>(title, second, third, number)
}

void LumoBuildLayer::removelimitLayer() {
    popupContainer_->removeChildByTag(kSocialOverlay);
    popupContainer_->removeChildByTag(kSpeechBubble);
    discard(kSocialWindow);
    removechildLayer();
    if (!isChatShown()) resumeGameTouch();
    LoadingLayer::removeLoadLayer();
}

void LumoBuildLayer::addchildLayer(Vec2 position, const std::string& /*title*/, int /*index*/) {
    Node* actions = nullptr;  // TODO(childrenLayer): make<childrenLayer>(title, index)
    popupContainer_->addAt(actions, position, 0, kPlayerActions);
}

void LumoBuildLayer::removechildLayer() {
    if (popup(kPlayerActions)) discard(kPlayerActions);
}

void LumoBuildLayer::addCompleClanLayer(int /*flag*/) {
    open(nullptr, kClanEditor,
         Pop::Yes);  // TODO(LumoBuildCompileClan): runThisNode("lmbResources/Ui_CompileClan.lmbi", flag)
}

void LumoBuildLayer::showCompleClanLayer(int /*flag*/) {
    paushGameTouch();
    // TODO(LumoBuildCompileClan): popup<LumoBuildCompileClan>(kClanEditor), with changeIcon(flag) before and
    // AddTextField() after
    if (Node* editor = popup(kClanEditor)) editor->setVisible(true);
}

void LumoBuildLayer::removeCompleClanLayer() {
    popupContainer_->removeAllChildren();
    Texture::dropUnused();
}

void LumoBuildLayer::addClanIconLayer(bool /*creating*/, LumoBuildCreateClan* /*creatingPanel*/) {
    // TODO(LumoBuildClanIcon): runThisNode("lmbResources/Ui_ClanIcon.lmbi", creating, creatingPanel)
    open(nullptr, kFlagPicker, Pop::Yes);
}

void LumoBuildLayer::removeClanIconLayer() { discard(kFlagPicker); }

void LumoBuildLayer::addNotifyLayer() { hub().requestServerData_clanRecord({this, &LumoBuildLayer::getNotifyLayer}); }

void LumoBuildLayer::getNotifyLayer(const Json& reply) {
    if (popup(kClanBoard)) return;

    if (const Json& clan = reply["data"]["clan_info"]; hub().getClan_auth() != kNoClanRole && clan.isObject()) {
        hub().clanInfo.flag = clan["clan_flag"].asInt();
        hub().clanInfo.clan_name = clan["clan_name"].asString();
        hub().clanInfo.total_cup = clan["clan_total_cup"].asInt();
    }
    open(nullptr, kClanBoard, Pop::No);  // TODO(ClansMessageLayer): create<ClansMessageLayer>()
}

void LumoBuildLayer::removeNotifyLayer() { close(kClanBoard); }

void LumoBuildLayer::createName() {
    popupContainer_->addChild(LumoBuildCreatName::runThisNode("lmbResources/Ui_CreatName.lmbi"));
}
