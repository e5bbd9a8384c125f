/*
 * Asks whether to go to the shop when resources or skill books are lacking, and keeps the upgrade
 * panel beneath from taking touches while the question is open.
 */
#include "economy/hero/HeroLevelUpPointLayer.h"

#include "dialog/Widgets.h"
#include "economy/hero/LumoBuildHeroUpGrade.h"
#include "economy/host/LumoBuildLayer.h"

using namespace engine;

bool HeroLevelUpPointLayer::init(TipType lacking) {
    CreateWindow(lacking == TipType::Resources ? "资源不足" : "技能书不足");
    place(panel_, SystemLabel::create("是否进入商店中购买?", 30), 0.5f, 0.5f)->setColor(kBlack);
    return true;
}

void HeroLevelUpPointLayer::onEnter() {
    PromptWindowInterface::onEnter();
    // The cast is unchecked, so this layer may only be added to a LumoBuildHeroUpGrade.
    upgradePanel_ = static_cast<LumoBuildHeroUpGrade*>(parent());
    upgradePanel_->SetTouchEnable(false);
}

void HeroLevelUpPointLayer::onExit() {
    if (upgradePanel_) upgradePanel_->SetTouchEnable(true);
    PromptWindowInterface::onExit();
}

void HeroLevelUpPointLayer::EnsureCallback(Node*) {
    // Leaving the tree runs onExit, which switches the panel's touches on again; switching them
    // off for the shop must therefore come afterwards.
    removeFromParent();
    panelHost().addShopLayer(ShopTab::Treasure, true);
    // The buttons would take touches through the shop, and closing the shop closes their panel too.
    if (panelHost().popup(LumoBuildLayer::kShop)) upgradePanel_->SetTouchEnable(false);
}

void HeroLevelUpPointLayer::CancelCallback(Node*) { removeFromParent(); }
