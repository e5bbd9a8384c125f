/*
 * Prices the opponent search and acts on the two buttons of the right-hand panel.
 */
#include "economy/shop/LumoBuildTollgateright.h"

#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "render/Texture.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kContent = 0;
enum ContentTag { kCost, kTrophies, kMenu };
enum ButtonTag { kFind, kClose };

void findOpponent() {
    // While a shield still runs, the press only puts up a question and no search starts from here.
    if (hub().getProtect_time() > 0) return panelHost().addmessageLayer(Question::DropShield);

    Texture::dropUnused();
    hub().sendMsgChangeMap(GamePlace::Search);
}

}  // namespace

void LumoBuildTollgateright::reset() {
    const int cost = hub().getFindBattleIron();
    setText(find({kContent, kCost}), cost);
    setText(find({kContent, kTrophies}), hub().getCup());

    // Iron equal to the cost is enough: 500 in stock against a cost of 500 leaves the button
    // enabled.
    if (hub().getIron() < cost || tutorial().isScriptRunning) {
        auto* button = find<MenuItem>({kContent, kMenu, kFind});
        button->setColor(kDisabledTint);
        button->setEnabled(false);
    }
}

// Both buttons arrive here and are told apart by tag; closing is ignored while the tutorial script
// runs.
void LumoBuildTollgateright::OnMenuFindClicked(Node* sender) {
    if (sender->tag() == kFind) findOpponent();
    if (sender->tag() == kClose && !tutorial().isScriptRunning) panelHost().removeFightChoiceLayer();
}
