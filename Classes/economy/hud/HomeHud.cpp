/*
 * Writes the player's figures from the hub into a HUD, finding each label by its tag. The HUD
 * passed in must therefore have a child for every tag used here.
 */
#include "economy/hud/HomeHud.h"

#include "Engine.h"
#include "building/SelectedBuilding.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace homeHud {

void showCounts(Node* hud) {
    const int workers = hub().getMax_worker();
    setText(hud->child(kLevel), hub().getLevel());
    // Free workers out of all: with 5 workers and 2 busy it reads "3/5".
    setText(hud->child(kWorkers), fmt::format("{}/{}", workers - hub().getBusy_worker(), workers));
    setText(hud->child(kGems), hub().getGem());
    setText(hud->child(kExperience), hub().getExp());
}

void showAllFigures(Node* hud) {
    showCounts(hud);
    setText(hud->child(kNickname), hub().getNick_name());
    fitSmallScreen(hud->child(kNickname));
    setText(hud->child(kIronCapacity), hub().getMax_iron());
    setText(hud->child(kOilCapacity), hub().getMax_oil());
    setText(hud->child(kIron), hub().getIron());
    setText(hud->child(kOil), hub().getOil());
    hud->child(kExperienceBar)->setScaleX(barScale(hub().getExp(), hub().getLvUpExp()));
    hud->child(kIronBar)->setScaleX(barScale(hub().getIron(), hub().getMax_iron()));
    hud->child(kOilBar)->setScaleX(barScale(hub().getOil(), hub().getMax_oil()));
}

// Without a selection nothing is posted. The pointer is cleared first, so a listener that looks at
// it already finds no building selected.
void deselectBuilding() {
    if (!tileMapSprite) return;
    tileMapSprite = nullptr;
    Notifications::post("builder_menu");
}

}  // namespace homeHud
