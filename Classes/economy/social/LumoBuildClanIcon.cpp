/*
 * Passes the chosen flag, or the clan's present one, back to the page that opened the picker. Its
 * buttons all end in goBack(), which closes the picker and then either shows the editor or
 * restores the founding page's fields.
 */
#include "economy/social/LumoBuildClanIcon.h"

#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/social/LumoBuildCreateClan.h"

using namespace engine;

void LumoBuildClanIcon::setUp(bool creating, LumoBuildCreateClan* createPanel) {
    creating_ = creating;
    createPanel_ = createPanel;
    listenForTouches(kMenuPriority, Swallow::Yes);
}

void LumoBuildClanIcon::pMenuClanIconClicked(Node* sender) {
    goBack(sender->tag());
    if (createPanel_) createPanel_->setIcon(sender->tag());
}

void LumoBuildClanIcon::OnMenuReturnClicked() { goBack(hub().clanInfo.flag); }

void LumoBuildClanIcon::OnMenuExitClicked() {
    OnMenuReturnClicked();
    if (creating_) panelHost().removelimitLayer();
}

void LumoBuildClanIcon::goBack(int editorFlag) {
    panelHost().removeClanIconLayer();
    if (!creating_) return panelHost().showCompleClanLayer(editorFlag);
    if (!createPanel_) return;
    // The page removed both fields when it opened the picker, so they are made anew.
    createPanel_->CreateClanExplanationTextField();
    createPanel_->CreateClanNameTextField();
}
