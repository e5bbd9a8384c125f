/*
 * Shows the same kind of town figures through showAllFigures, and passes button presses to the
 * tutorial script. A press is first checked with the script, then carried out, and only then does
 * nextScript advance it.
 */
#include "economy/hud/LumoBuildGameTutorials.h"

#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/hud/HomeHud.h"
#include "tutorial/GameScript.h"

using namespace engine;
using namespace homeHud;

void LumoBuildGameTutorials::setUp() {
    hideMenu();
    updateInfo();
}

void LumoBuildGameTutorials::updateInfo() { showAllFigures(this); }

void LumoBuildGameTutorials::hideMenu() {
    std::vector<Node*> buttons;
    for (int tag : {kShop, kRecords, kFriends, kSettings, kAchievements, kInventory})
        buttons.push_back(menu_->child(tag));
    column_.gather(menu_->child<ImageItem>(kFold), buttons);
}

void LumoBuildGameTutorials::pressHideBtn() {
    // toggle disables the buttons and flips the folded state; enableButtons reads that new state,
    // so it has to come second. There is no wait for the slide here.
    column_.toggle();
    column_.enableButtons();
}

void LumoBuildGameTutorials::OnGameMenuClicked(Node* sender) {
    // A blocked press ends here, before it can change the selection or advance the script.
    if (tutorial().blocksHudButton(sender->tag())) return;

    if (sender->tag() == kFold) {
        // Telling the map of the deselection would fold the column a second time.
        tileMapSprite = nullptr;
        pressHideBtn();
    } else {
        deselectBuilding();
    }
    if (sender->tag() == kShop) panelHost().addShopLayer(ShopTab::Chooser);
    if (sender->tag() == kAttack) panelHost().addFightChoiceLayer();
    tutorial().nextScript();
}
