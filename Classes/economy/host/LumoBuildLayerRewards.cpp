#include "economy/host/LumoBuildLayer.h"

#include "data/DataManager.h"
#include "tutorial/GameScript.h"

using namespace engine;

void LumoBuildLayer::addDayTask() {
    open(nullptr, kNoTag, Pop::Yes);  // TODO(LumoBuildDaily): make<LumoBuildDaily>(), with initLayer()
}

void LumoBuildLayer::removeDayTask() { closeAll(); }

void LumoBuildLayer::addDailySignLayer() {
    open(nullptr, kNoTag, Pop::No);  // TODO(DailySign): create<DailySign>()
}

void LumoBuildLayer::removeDailySignLayer() {
    closeAll(Textures::Keep);
    tutorial().exctrueScript("hero_zhujiemian");
    if (hub().getIsShowNotes() || hub().getIstutoral()) return;
    hub().openNoticeLayer();
    hub().setIsShowNotes(true);
}

void LumoBuildLayer::addKnapsackLayer() {
    open(nullptr, kNoTag, Pop::Yes);  // TODO(LumoBuildKnapsack): runThisNode("lmbResources/Ui_Knapsack.lmbi")
}

void LumoBuildLayer::removeKnapsackLayer() { closeAll(); }
