/*
 * Fills the hub's shop lists, puts up the one HUD that suits the game place and the tutorial, and
 * passes later refreshes on to it. The town, tutorial and friend HUDs share the tag kHomeHud and
 * are told apart by their class. A refresh meant for one of them therefore does nothing while
 * another HUD, or none, is up.
 */
#include "economy/host/LumoBuildLayer.h"

#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "economy/hud/LumoBuildFightVideo.h"
#include "economy/hud/LumoBuildGameFight.h"
#include "economy/hud/LumoBuildGameFriend.h"
#include "economy/hud/LumoBuildGameMenu.h"
#include "economy/hud/LumoBuildGameTutorials.h"
#include "economy/hud/MainTaskPanel.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

void readShopLists() {
    const struct {
        const char* key;
        // A reference to the hub's own vector, so the loop below changes the hub although the
        // table is const.
        std::vector<struct_shop>& list;
    } tabs[] = {{"treasure", hub().shopTreasureVector},       {"resources", hub().shopResourcesVector},
                {"decorations", hub().shopDecorationsVector}, {"army", hub().shopArmyVector},
                {"defenses", hub().shopDefensesVector},       {"shield", hub().shopShieldVector}};

    for (const auto& [key, list] : tabs) {
        // The vectors belong to the hub and outlast this host; without clearing, the next scene's
        // host would add every item a second time.
        list.clear();
        for (const Json& item : hub().getDataFromUserData("shop", key)) {
            // The five values are matched to struct_shop by position, so their order must follow
            // it.
            list.push_back({item["showname"].asString(), item["type"].asString(), item["name"].asString(),
                            item["pic"].asString(), item["status"].asInt()});
        }
    }
}

}  // namespace

void LumoBuildLayer::initLumoBuild() {
    readShopLists();

    const bool inTutorial = hub().getIstutoral();
    const GamePlace place = hub().getGamePlace();
    // Reset before a HUD is made, so that the HUD already finds it cleared.
    if (!inTutorial) tutorial().isScriptRunning = false;

    // The order of the cases matters. During the tutorial a friend's village or a replay fails its
    // own test and ends in the last branch with the battle HUD, as does any place not named here.
    if (place == GamePlace::Home && inTutorial) {
        hudContainer_->addChild(LumoBuildGameTutorials::runThisNode("lmbResources/Ui_GameTutorials.lmbi"), 0, kHomeHud);
    } else if (place == GamePlace::Home) {
        addMenuLayer();
    } else if (place == GamePlace::Friend && !inTutorial) {
        addFirendLayer();
    } else if (place == GamePlace::Replay && !inTutorial) {
        hudContainer_->addChild(LumoBuildFightVideo::runThisNode("lmbResources/Ui_FightVideo.lmbi"), 0, kReplayHud);
    } else if (auto* hud = LumoBuildGameFight::runThisNode("lmbResources/Ui_GameFight.lmbi")) {
        hudContainer_->addChild(hud, 0, kBattleHud)->initlayer();
    }
}

void LumoBuildLayer::addMenuLayer() {
    hudContainer_->addChild(LumoBuildGameMenu::runThisNode("lmbResources/Ui_GameMenu.lmbi"), 0, kHomeHud);
    // This looks the HUD up in the container, so it has to come after the HUD was added.
    UpdatePlayInfo();
}

void LumoBuildLayer::addFirendLayer() {
    hudContainer_->addChild(LumoBuildGameFriend::runThisNode("lmbResources/Ui_GameFriend.lmbi"), 0, kHomeHud);
}

LumoBuildGameMenu* LumoBuildLayer::getTownHud() const { return hudContainer_->child<LumoBuildGameMenu>(kHomeHud); }

void LumoBuildLayer::UpdatePlayInfo() {
    if (auto* hud = getTownHud()) hud->updateInfo();
    // The same child is asked for under another class, so at most one of the two calls updates
    // anything.
    if (auto* hud = hudContainer_->child<LumoBuildGameTutorials>(kHomeHud)) hud->updateInfo();
}

void LumoBuildLayer::SetPropter() {
    if (auto* hud = getTownHud()) hud->setPropterTime();
}

void LumoBuildLayer::updateDailySignTipsShow() {
    if (auto* hud = getTownHud()) hud->updateDailySignTipsShow();
}

void LumoBuildLayer::tidyHud() {
    if (auto* hud = getTownHud()) {
        // Each part is moved only while it is still open, so a second call leaves a tidy HUD
        // alone.
        if (!hud->isFolded()) hud->pressHideBtn();
        if (hud->taskPanel().isTaskPanelOpen()) hud->btnMoveTo();
    }
    if (auto* hud = hudContainer_->child<LumoBuildGameTutorials>(kHomeHud); hud && !hud->isFolded())
        hud->pressHideBtn();
}

// While the return flag is set, one refresh is swallowed and the flag cleared; the next call works
// as usual.
void LumoBuildLayer::refreshMainTaskLayer(const struct_MainTask& task) {
    // The HUD belongs to the account that is being left.
    if (ShareClass::getInstance()->getisReturnGame()) return ShareClass::getInstance()->setisReturnGame(false);

    LumoBuildGameMenu* hud = getTownHud();
    if (!hud) return;
    hud->taskPanel().refreshMainTask();
    // In any other state the sparkle stays as it was.
    if (task.state == kGoalClaimable || task.state == kGoalInProgress)
        hud->taskPanel().setSparkle(task.state == kGoalClaimable);
}
