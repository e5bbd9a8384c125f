/*
 * Fills the hero altar's panel and keeps its resource figures current while it is open. setUp
 * marks the altar open before it builds the card strip, and registers the panel with the hero
 * manager last, through which the cards later reach it. onExit refreshes the roster and its tips
 * while the altar still counts as open, and only then clears that mark.
 */
#include "economy/hero/LumoBuildHeroAltar.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroListTableView.h"
#include "economy/hero/HeroScreens.h"
#include "economy/host/LumoBuildLayer.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {
// Tags repeat because a lookup goes from parent to child: 0 is the menu in the panel, the close
// button in the menu and the title in its holder.
enum Tag { kMenu = 0, kResourceBar = 1, kTitleHolder = 2, kCloseButton = 0, kTitle = 0 };
enum ResourceTag { kOil, kIron, kGems };
}  // namespace

void LumoBuildHeroAltar::setUp() {
    tutorial().exctrueScript("hero_liebiao");
    setHeroUIScale();
    heroes().setIsOpenHeroAltar(true);
    RefreshResourceLable();
    schedule(&LumoBuildHeroAltar::RefreshResourceLable);
    showTitle();
    addChild(make<ColorLayer>(kBlack), -1);
    ReCreateHeroListTableView();
    heroes().setLumoBuildHeroAltar(this);
}

// Not in the close button's handler, because closing the shop takes this panel away too.
void LumoBuildHeroAltar::onExit() {
    heroes().RefreshHeroList();
    heroes().RefreshHeroAltarTips();
    heroes().setIsOpenHeroAltar(false);
    LayoutPanel::onExit();
}

void LumoBuildHeroAltar::SetTouch(bool enabled) { child(kMenu)->setTouchEnabled(enabled); }

void LumoBuildHeroAltar::ReCreateHeroListTableView() { addChild(create<HeroListTableView>()); }

void LumoBuildHeroAltar::showTitle() {
    auto* title = find<SystemLabel>({kTitleHolder, kTitle});
    title->setText("英雄祭坛");
    title->setFontSize(45);
    title->setZOrder(1);
    // Made after the title has its text and size, because it copies both. The title's order of 1
    // keeps it above this black copy, which lies 3 units right and 3 down.
    auto* shadow = SystemLabel::create(title->text(), title->fontSize());
    title->parent()->addAt(shadow, title->position() + Vec2(3, -3))->setColor(kBlack);
}

void LumoBuildHeroAltar::RefreshResourceLable() {
    setText(find({kResourceBar, kOil}), hub().getOil());
    setText(find({kResourceBar, kIron}), hub().getIron());
    setText(find({kResourceBar, kGems}), hub().getGem());
}

void LumoBuildHeroAltar::OnMenuClicked(Node* sender) {
    if (sender->tag() == kCloseButton) panelHost().removeHeroAltarLayer();
}
