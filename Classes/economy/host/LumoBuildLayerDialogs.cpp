/*
 * Puts up the dialogs, which pause the game through open(), and the tutorial's overlays, which do
 * not. The speech bubble and the arrow go straight into the container at a high z order and leave
 * through discard(), so neither their coming nor their going changes the state of the map's
 * touches.
 */
#include "economy/host/LumoBuildLayer.h"

#include "Engine.h"
#include "dialog/LumoBuildMessageSelecet.h"
#include "dialog/messageLayer.h"
#include "economy/shop/entershopLayer.h"
#include "tutorial/GameDialogLayer.h"

using namespace engine;

namespace {
constexpr int kOverlayZ = 100000;
}

void LumoBuildLayer::addmessageLayer(Question question, const std::string& id) {
    if (popup(kQuestion)) return;
    auto* dialog = LumoBuildMessageSelecet::runThisNode("PopupInterfaceUi/Ui_MessageSelecet.lmbi", question, id);
    // Centres the dialog by its corner: one of 400 by 200 in a window of 960 by 640 goes to (280,
    // 220).
    if (dialog) dialog->setPosition(windowSize().center() - dialog->size().center());
    open(dialog, kQuestion, Pop::Yes);
}

void LumoBuildLayer::removemessageLayer() { close(kQuestion); }

void LumoBuildLayer::addMessageLayer(int kind, int shownNumber) {
    open(make<messageLayer>(kind, shownNumber), kConfirmLayer, Pop::Yes);
}

void LumoBuildLayer::removeMessageLayer() { close(kConfirmLayer); }

void LumoBuildLayer::addenterShopLayer() { open(make<entershopLayer>(), kGemOffer, Pop::No); }

void LumoBuildLayer::removeenterShopLayer() { close(kGemOffer); }

void LumoBuildLayer::addDialogLayer(int kind, const std::string& text) {
    popupContainer_->addChild(make<GameDialogLayer>(kind, text), kOverlayZ, kSpeechBubble);
}

void LumoBuildLayer::removeDialogLayer() { discard(kSpeechBubble); }

void LumoBuildLayer::addIndicatorLayer(const ArrowRecord& arrow, bool smallBounce) {
    Sprite* pointer = Sprite::create(fmt::format("jc_{:g}.png", arrow.picture));
    pointer->setRotation(arrow.rotation);
    // The swing is a share of this layer's height, half a second each way: at a height of 640 it
    // is 64, or 51.2 for the small bounce.
    pointer->runAction(act::forever(act::thereAndBack(act::moveBy(0.5f, size().at(0, smallBounce ? 0.08f : 0.1f)))));
    popupContainer_->addAt(pointer, size().at(arrow.x, arrow.y), kOverlayZ, kArrow);
}

void LumoBuildLayer::removeIndicatorLayer() {
    // discard() sweeps unused textures even when it finds no panel, so the check saves that work
    // while no arrow is up.
    if (popup(kArrow)) discard(kArrow);
}
