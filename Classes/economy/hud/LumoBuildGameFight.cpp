/*
 * Runs the HUD of an attack, from the search for an opponent to the result panel. initlayer()
 * writes the fixed figures, adds the unit cards and the hero row, and then has update() poll the
 * hub once a second for stocks, loot, percentage, stars and clock. The battle ends in one of two
 * ways: update() sees that it is over, or changeMap() ends it for the player. Both go through
 * showResultAfter(), which leaves the field in view for a moment before the result panel replaces
 * this HUD.
 */
#include "economy/hud/LumoBuildGameFight.h"

#include "actions/Actions.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "dialog/Widgets.h"
#include "economy/hero/HerosSeletedTableView.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/hud/BattleWidgets.h"
#include "economy/hud/FightLayer.h"
#include "economy/hud/LumoBuildFigheSettlement.h"
#include "economy/shop/Labels.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

enum Tag {
    kWinCaption = 0,
    kLossCaption = 1,
    kClockPlate = 5,
    kClockIcon = 6,
    kTrophyIcons = 7,
    kIronIcon = 98,
    kOilIcon = 99,
    kCards = 100,
    kSkillPoints = 108,
};
constexpr int kNextItem = 0;

/// How long the field stays in view after the player has ended the battle, and after it has ended by itself.
constexpr float kPauseAfterRetreat = 1.5f, kPauseAfterEnd = 2;

}  // namespace

LayoutPanel::Bindings LumoBuildGameFight::bindings() {
    return {selector("OnMenuDemandClicked", &LumoBuildGameFight::OnMenuDemandClicked),
            selector("OnMenueEndClicked", &LumoBuildGameFight::OnMenueEndClicked),
            member("pLableName", name_),
            member("pLableLevel", level_),
            member("pLableMaxOil", maxOil_),
            member("pLableMaxSteel", maxIron_),
            member("pLableOilNumber", oil_),
            member("pLableSteelNumber", iron_),
            member("pLableGemNumber", gems_),
            member("pLableOilEnemy", enemyOil_),
            member("pLableSteelEnemy", enemyIron_),
            member("pLableWinTrophy", winTrophies_),
            member("pLableCloseTrophy", lossTrophies_),
            member("pLableFightTime", timeLeft_),
            member("pLableDemand", nextPrice_),
            member("pLablePercentage", percentage_),
            member("pSpritePercentage", stars_),
            member("pMenuDemand", nextMenu_),
            member("pMenueEnd", endMenu_),
            member("PlayerSteelSprite", ironBar_),
            member("PlayerOilSprite", oilBar_)};
}

void LumoBuildGameFight::initlayer() {
    setText(child(kSkillPoints), hub().getReceiveSkillBooks());
    setText(name_, hub().getEnemy_nickname());
    fitSmallScreen(name_);
    setText(level_, hub().getEnemy_lv());
    setText(maxOil_, hub().getSelf_max_oil());
    setText(maxIron_, hub().getSelf_max_iron());
    showStakes();

    addChild(FightLayer::create(), 0, kCards);
    addChild(create<HerosSeletedTableView>());

    // Must be written before update(): showStock() takes the number in the label as the old
    // amount, and without these lines the first refresh would see a change and animate it.
    setText(oil_, hub().getSelf_BattleOil());
    setText(iron_, hub().getSelf_BattleIron());
    update();
    hub().registerUIcallback({this, &LumoBuildGameFight::callback_hideMenuDemand}, "callback_hideMenuDemand");
    schedule(&LumoBuildGameFight::update, 1.0f);
}

// A mission has no trophies at stake, no clock and no next opponent, so all of that is hidden. In
// a revenge or a scripted battle the trophies stay, but the opponent cannot be changed.
void LumoBuildGameFight::showStakes() {
    if (hub().getGamePlace() == GamePlace::Mission) {
        winTrophies_->setVisible(false);
        lossTrophies_->setVisible(false);
        for (const Tag tag : {kWinCaption, kLossCaption, kTrophyIcons, kClockPlate, kClockIcon})
            child(tag)->setVisible(false);
        return offerNext(false);
    }
    setText(winTrophies_, hub().getSelf_cup());
    setText(lossTrophies_, hub().getEnemy_cup());
    setText(nextPrice_, hub().getFindBattleIron());
    if (hub().getGamePlace() == GamePlace::Revenge || tutorial().isScriptRunning) {
        nextMenu_->setEnabled(false);
        offerNext(false);
    }
}

void LumoBuildGameFight::update() {
    showStock(iron_, child(kIronIcon), ironBar_, hub().getSelf_BattleIron(), hub().getSelf_max_iron());
    showStock(oil_, child(kOilIcon), oilBar_, hub().getSelf_BattleOil(), hub().getSelf_max_oil());
    setText(gems_, hub().getGem());
    setText(enemyOil_, hub().getEnemy_BattleOil());
    setText(enemyIron_, hub().getEnemy_BattleIron());
    setText(percentage_, destructionText());
    showBattleStars(stars_);

    // Missions have no clock. While a script runs in one, the end menu is hidden too, so the
    // player cannot leave halfway.
    if (hub().getGamePlace() != GamePlace::Mission) {
        showClockAndNext();
    } else if (tutorial().isScriptRunning) {
        endMenu_->setVisible(false);
    }
    if (hub().getisFightingOver()) showResultAfter(kPauseAfterEnd);
}

// The label itself remembers the previous amount, so its text must remain a plain number. Going
// from 1200 to 1500, the icon swells to 1.3 and back while the number rolls up; with no change the
// icon stays still.
void LumoBuildGameFight::showStock(Label* label, Node* icon, Node* bar, int amount, int capacity) {
    const int shown = toInt(label->text());
    if (shown != amount) icon->runAction(act::sequence({act::scaleTo(0.1f, 1.3f), act::scaleTo(0.1f, 1)}));
    panelHost().RollLLabel(label, shown, amount);
    bar->runAction(act::scaleTo(0.2f, barScale(amount, capacity), 1));
}

void LumoBuildGameFight::showClockAndNext() {
    // There may be no timer, in which case the old text stays.
    if (const GameTimer* timer = hub().getFigthTimer()) setText(timeLeft_, getTimeString(timer->getTime()));
    if (hub().getGamePlace() != GamePlace::Search) return offerNext(false);
    // Another opponent is offered only until the fighting starts. From then on this method leaves
    // the menu as it is.
    if (hub().getIsFighting() || hub().getisFightingOver()) return;

    offerNext(true);
    setText(nextPrice_, hub().getFindBattleIron());
    // With less iron than the search costs, the item stays visible but grey and cannot be pressed.
    if (hub().getSelf_BattleIron() < hub().getFindBattleIron()) {
        auto* next = nextMenu_->child<MenuItem>(kNextItem);
        next->setColor({128, 128, 128});
        next->setEnabled(false);
    }
}

void LumoBuildGameFight::offerNext(bool offered) {
    nextMenu_->setVisible(offered);
    nextPrice_->setVisible(offered);
}

void LumoBuildGameFight::OnMenuDemandClicked() {
    logDebug("OnMenuDemandClicked....");
    // The present battle is closed before the search for the next opponent begins.
    hub().callbackBattleOver();
    hub().sendMsgChangeMap(GamePlace::Search);
}

// Nothing ends yet; the player is asked first.
void LumoBuildGameFight::OnMenueEndClicked() { panelHost().addmessageLayer(Question::EndBattle); }

void LumoBuildGameFight::changeMap() {
    // The battle has ended by itself while the question was open, and its result is on the way.
    if (hub().getisFightingOver()) return;
    // If no fighting has begun there is no result to show, and the way leads straight home. The
    // hub is asked before callbackBattleOver() ends the battle on the next line.
    hub().getIsFighting() ? showResultAfter(kPauseAfterRetreat) : hub().sendMsgChangeMap(GamePlace::Home);
    hub().callbackBattleOver();
}

void LumoBuildGameFight::showResultAfter(float seconds) {
    runAction(act::sequence({act::delay(seconds), act::call({this, &LumoBuildGameFight::dealyAddSettlement})}));
}

void LumoBuildGameFight::dealyAddSettlement() {
    // Open popups go first, such as the question about ending the battle, so that none is left
    // over the result.
    panelHost().getPopupContainer()->removeAllChildren();
    // The result panel becomes a sibling, not a child, because this HUD is about to go. It has to
    // be added before removeFromParent(), while parent() still leads to the scene.
    parent()->addChild(LumoBuildFigheSettlement::runThisNode("lmbResources/Ui_FigheSettlement.lmbi"));
    removeFromParent();
}
