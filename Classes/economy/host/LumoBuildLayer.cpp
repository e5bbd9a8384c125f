/*
 * Keeps the HUD layer and the popup layer, and the common steps by which panels open and close.
 * Opening pauses touches and then adds the panel; closing removes it first and resumes afterwards,
 * because resuming depends on how many popups are left. Number labels also count up or down here,
 * each step scheduling the next.
 */
#include "economy/host/LumoBuildLayer.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hud/HomeHud.h"
#include "map/TileMapLayer.h"
#include "render/Texture.h"

using namespace engine;

namespace {

Weak<LumoBuildLayer>& sharedHost() { return immortal<Weak<LumoBuildLayer>>(); }

/// 1 below a hundred, 11 below a thousand, 111 below ten thousand, and so on.
int rollStep(long long distance) {
    int step = 1;
    for (; distance >= 100; distance /= 10) step = step * 10 + 1;
    return step;
}

}  // namespace

LumoBuildLayer* LumoBuildLayer::shareLumoBuild() {
    if (!sharedHost()) sharedHost() = make<LumoBuildLayer>();
    return sharedHost();
}

void LumoBuildLayer::setshareLumoBuildNull() { sharedHost() = nullptr; }

LumoBuildLayer::LumoBuildLayer() : hudContainer_(addChild(make<Layer>())), popupContainer_(addChild(make<Layer>())) {}

bool LumoBuildLayer::hasOpenPanel() const {
    return std::ranges::any_of(popupContainer_->children(),
                               [this](const Node* panel) { return panel->tag() != kChatWindow || isChatShown(); });
}

void LumoBuildLayer::open(Node* panel, int tag, Pop pop) {
    if (!panel) return;
    paushGameTouch();
    popupContainer_->addChild(panel, panel->zOrder(), tag);
    if (pop == Pop::Yes) hub().openUINode(popupContainer_);
}

void LumoBuildLayer::discard(int tag) {
    // The panel has to go first, since its textures are still in use while it exists.
    popupContainer_->removeChildByTag(tag);
    Texture::dropUnused();
}

void LumoBuildLayer::close(int tag) {
    discard(tag);
    resumeGameTouch();
}

void LumoBuildLayer::closeAll(Textures textures) {
    // Takes out everything, the chat window included, so the count that resumeGameTouch looks at
    // is zero.
    popupContainer_->removeAllChildren();
    if (textures == Textures::Drop) Texture::dropUnused();
    resumeGameTouch();
}

void LumoBuildLayer::setPopupActive(int tag, bool active) {
    if (Node* panel = popup(tag)) {
        panel->setVisible(active);
        panel->setTouchEnabled(active);
    }
}

void LumoBuildLayer::paushGameTouch() {
    if (hub().getGamePlace() == GamePlace::Home) setGameTouchEnabled(false);
}

void LumoBuildLayer::resumeGameTouch() {
    // Hidden panels count as children too. A closed chat window is one of them, and alone it does
    // not keep the game paused.
    if (hub().getGamePlace() == GamePlace::Home && popupContainer_->childCount() < 2) setGameTouchEnabled(true);
}

void LumoBuildLayer::paushGameMenu() {
    hub().playEffect("building_click");
    setHudMenuEnabled(false);
}

void LumoBuildLayer::resumeGameMenu() {
    hub().playEffect("building_click");
    setHudMenuEnabled(true);
}

void LumoBuildLayer::setGameTouchEnabled(bool enabled) {
    if (TileMapLayer* map = hub().getMap_layer()) map->setTouchEnabled(enabled);
    setHudMenuEnabled(enabled);
}

void LumoBuildLayer::setHudMenuEnabled(bool enabled) {
    // The path starts at the home tag, so nothing is switched under the battle or replay HUD.
    if (Menu* menu = hudContainer_->find<Menu>({kHomeHud, homeHud::kMenu})) menu->setEnabled(enabled);
}

void LumoBuildLayer::RollLLabel(Label* label, int from, int to) {
    setText(label, from);
    // A count still running on this label would otherwise go on towards its old target beside the
    // new one.
    label->stopAllActions();
    callback_RollLLabel(label, to);
}

void LumoBuildLayer::callback_RollLLabel(Label* label, int target) {
    // The label's own text is the counter and is read back at every step, so it must stay a plain
    // number while the count runs.
    const int shown = toInt(label->text());
    if (shown == target) return;

    // Widened before subtracting, because the difference between two distant ints can overflow an
    // int.
    const int step = rollStep(std::abs(static_cast<long long>(target) - shown));
    // The step is never larger than the distance left, so the count cannot overshoot. From 0 to
    // 250 it goes by 11 up to 154, where 96 are left, and then by 1.
    setText(label, shown < target ? shown + step : shown - step);
    label->runAction(
        act::sequence({act::delay(0.01f), act::call({this, [=, this] { callback_RollLLabel(label, target); }})}));
}
