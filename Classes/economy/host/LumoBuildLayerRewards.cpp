/*
 * Opens and closes the daily task panel, the daily sign-in panel and the inventory. None of them
 * gets a tag of its own, so each is taken away through closeAll().
 */
#include "economy/host/LumoBuildLayer.h"

#include "data/DataManager.h"
#include "economy/inventory/InventoryOffer.h"
#include "economy/inventory/LumoBuildKnapsack.h"
#include "economy/rewards/DailySign.h"
#include "economy/rewards/LumoBuildDaily.h"
#include "tutorial/GameScript.h"

using namespace engine;

void LumoBuildLayer::addDayTask() { open(create<LumoBuildDaily>(), kNoTag, Pop::Yes); }

void LumoBuildLayer::removeDayTask() { closeAll(); }

void LumoBuildLayer::addDailySignLayer() { open(create<DailySign>(), kNoTag, Pop::No); }

void LumoBuildLayer::removeDailySignLayer() {
    closeAll(Textures::Keep);
    tutorial().exctrueScript("hero_zhujiemian");
    // The notices follow the sign-in panel except during the tutorial, and the flag set below
    // keeps a later closing from opening them again.
    if (hub().getIsShowNotes() || hub().getIstutoral()) return;
    hub().openNoticeLayer();
    hub().setIsShowNotes(true);
}

void LumoBuildLayer::addKnapsackLayer() {
    withdrawInventoryOffer();
    open(LumoBuildKnapsack::runThisNode("lmbResources/Ui_Knapsack.lmbi"), kNoTag, Pop::Yes);
}

void LumoBuildLayer::removeKnapsackLayer() { closeAll(); }
