/*
 * Shows the shared chat window over the map and connects it to the chat server. The window joins
 * the container the first time and is initialised then; while it stays there, later openings just
 * scale it, show it and slide it in.
 */
#include "economy/host/LumoBuildLayer.h"

#include "Engine.h"
#include "app/ShareClass.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "chat/SocketHelper.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

void slideIn(Node* window) {
    // A slide that is still running is stopped first, or two moves would pull at the window
    // together.
    window->stopAllActions();
    window->setY(-window->height());
    window->runAction(act::sineOut(act::moveTo(0.5f, {0, 0})));
}

void connectToChat() {
    const ShareClass& app = *ShareClass::getInstance();
    if (!app.getIsOpenDailog()) return;
    logDebug("chat server {}:{}", app.getDailogIP(), app.getDailogPort());
    SocketHelper::getInstance()->registAndConnetctSocket(app.getDailogIP(), app.getDailogPort());
}

}  // namespace

void LumoBuildLayer::addTalkingLayer() {
    hub().setisTalkingShaking(false);
    Notifications::post("StopTalkingButtonTip");

    auto* window = LumoBuildTalkingWindow::getInstance();
    if (!window) return;
    paushGameTouch();
    // The factors are relative to 960 by 640: a layer of 1440 by 640 gives 1.5 and 1. A small
    // screen keeps 1 for both.
    const Vec2 adaptation = isSmallScreen() ? Vec2(1, 1) : Vec2(width() / 960, height() / 640);
    window->setAdaptationX(adaptation.x);
    window->setAdaptationY(adaptation.y);
    if (!window->parent()) {
        window->initlayer();
        popupContainer_->addChild(window, 0, kChatWindow);
    }
    window->ShowTalkingWindow();
    slideIn(window);
    connectToChat();
}

// Gives touches back directly, without the checks of resumeGameTouch, and leaves the window in the
// container.
void LumoBuildLayer::removeTalkingLayer() { setGameTouchEnabled(true); }

bool LumoBuildLayer::isChatShown() const {
    const auto* window = popup<LumoBuildTalkingWindow>(kChatWindow);
    return window && window->IsShow();
}
