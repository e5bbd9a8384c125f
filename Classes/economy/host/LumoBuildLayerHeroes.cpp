#include "economy/host/LumoBuildLayer.h"

using namespace engine;

void LumoBuildLayer::addHeroAltarLayer() {
    open(nullptr, kNoTag, Pop::No);  // TODO(LumoBuildHeroAltar): runThisNode("lmbResources/Ui_ShopLayer.lmbi")
}

void LumoBuildLayer::removeHeroAltarLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addLotteryLayer() {
    open(nullptr, kNoTag, Pop::No);  // TODO(LumoBuildHeroOverturnCards): runThisNode("lmbResources/Ui_MainMenu.lmbi")
}

void LumoBuildLayer::removeLotteryLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addHeroConvertLayer(int /*index*/, LumoBuildReceiveHero* /*row*/) {
    // TODO(lmlimitLayer): popup<lmlimitLayer>(kSocialWindow)->SetTouchOpen(false), if it is there
    open(nullptr, kNoTag, Pop::No);  // TODO(HeroConvertSkillPointLayer): create<HeroConvertSkillPointLayer>(index, row)
}

void LumoBuildLayer::removeHeroConvertLayer() { closeAll(Textures::Keep); }
