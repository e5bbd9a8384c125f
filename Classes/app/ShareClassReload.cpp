/*
 * Restarts the game after a lost connection or a change of user. Each reload marks the session as
 * a first login, clears the local state through initdata and only then asks the hub to reload. The
 * entry points differ in what guards them: the loading state, a one-second delay or a flag that is
 * used up.
 */
#include "app/ShareClass.h"

#include "actions/Actions.h"
#include "data/DataManager.h"
#include "dialog/CMyMessageBox.h"
#include "economy/host/LumoBuildLayer.h"
#include "scene/Director.h"

using namespace engine;

void ShareClass::reloadGame() {
    hideKeybroad();
    // While either is still loading, the reload is the only way off the loading screen after a failed request.
    const bool mustNotBeInterrupted = hub().getIstutoral() || hub().getGamePlace() == GamePlace::Replay;
    if (mustNotBeInterrupted && !isLoadgame_) return;
    hub().setIsFirstLogin(true);
    initdata();
    hub().reloadGame();
}

void ShareClass::androidReloadGame() {
    Director::runningScene()->runAction(act::sequence({act::delay(1), act::call({this, &ShareClass::reloadGame})}));
}

void ShareClass::androidReloadGameUC() {
    if (!isReLoadGame_) return;
    // The flag is spent here, so a second call returns at once until something sets it again.
    isReLoadGame_ = false;
    hub().setIsFirstLogin(true);
    initdata();
    panelHost().removeFromParent();
    LumoBuildLayer::setshareLumoBuildNull();
    hub().reloadGame();
    showStartButton();
}

void ShareClass::ShowReLoginGameMsg(const std::string& text) {
    ischangeUser(true);
    showMessageBox(Director::latestScene(), text, {this, &ShareClass::reloadGame});
}

void ShareClass::initdata() {
    // With launchLayer_ null, showNetErrorMessage falls back to the latest scene until launch
    // stores a new layer.
    startButton = launchLayer_ = nullptr;
    loginPanel = nullptr;
    registrationPanel = nullptr;
    hub().initData();
}
