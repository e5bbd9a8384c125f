/*
 * Opens the altar, the lottery and the conversion panel. They are added without a tag, so none can
 * be removed singly and closing one empties the whole popup container, leaving the textures
 * loaded.
 */
#include "economy/host/LumoBuildLayer.h"

#include "economy/hero/HeroConvertSkillPointLayer.h"
#include "economy/hero/LumoBuildHeroAltar.h"
#include "economy/hero/LumoBuildHeroOverturnCards.h"
#include "economy/social/lmlimitLayer.h"

using namespace engine;

void LumoBuildLayer::addHeroAltarLayer() {
    open(LumoBuildHeroAltar::runThisNode("lmbResources/Ui_ShopLayer.lmbi"), kNoTag, Pop::No);
}

void LumoBuildLayer::removeHeroAltarLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addLotteryLayer() {
    open(LumoBuildHeroOverturnCards::runThisNode("lmbResources/Ui_MainMenu.lmbi"), kNoTag, Pop::No);
}

void LumoBuildLayer::removeLotteryLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addHeroConvertLayer(int index) {
    // The social window, if there is one, is told to stop taking touches before the new panel is
    // laid over it.
    if (auto* window = socialWindow()) window->SetTouchOpen(false);
    open(create<HeroConvertSkillPointLayer>(index), kNoTag, Pop::No);
}

void LumoBuildLayer::removeHeroConvertLayer() { closeAll(Textures::Keep); }
