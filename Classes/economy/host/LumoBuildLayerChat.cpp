#include "economy/host/LumoBuildLayer.h"

#include "Engine.h"
#include "app/ShareClass.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

void slideIn(Node* window) {
    window->setY(-window->height());
    window->runAction(act::sineOut(act::moveTo(0.5f, {0, 0})));
}

void connectToChat() {
    const ShareClass& app = *ShareClass::getInstance();
    if (!app.getIsOpenDailog()) return;
    logDebug("chat server {}:{}", app.getDailogIP(), app.getDailogPort());
    // TODO(SocketHelper): getInstance()->registAndConnetctSocket(app.getDailogIP(), app.getDailogPort())
}

}  // namespace

void LumoBuildLayer::addTalkingLayer() {
    hub().setisTalkingShaking(false);
    Notifications::post("StopTalkingButtonTip");

    Node* window = nullptr;  // TODO(LumoBuildTalkingWindow): getInstance()
    if (!window) return;
    paushGameTouch();
    [[maybe_unused]] const Vec2 adaptation = isSmallScreen() ? Vec2(1, 1) : Vec2(width() / 960, height() / 640);
    // TODO(LumoBuildTalkingWindow): setAdaptationX(adaptation.x), setAdaptationY(adaptation.y)
    if (!window->parent()) {
        // TODO(LumoBuildTalkingWindow): initlayer()
        popupContainer_->addChild(window, 0, kChatWindow);
    }
    // TODO(LumoBuildTalkingWindow): ShowTalkingWindow()
    slideIn(window);
    connectToChat();
}

void LumoBuildLayer::removeTalkingLayer() { setGameTouchEnabled(true); }

bool LumoBuildLayer::isChatShown() const {
    return popup(kChatWindow) != nullptr;  // TODO(LumoBuildTalkingWindow): and its IsShow()
}
