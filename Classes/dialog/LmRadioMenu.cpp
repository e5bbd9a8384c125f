/*
 * Keeps one tab looking pressed. During a tap highlighted_ is the tab under the finger and
 * selectedItem_ the last choice; the tap ends by making the first the second, or by restoring the
 * old choice.
 */
#include "dialog/LmRadioMenu.h"

#include "core/Log.h"

using namespace engine;

LmRadioMenu* LmRadioMenu::create(const std::vector<MenuItem*>& items) {
    auto* menu = make<LmRadioMenu>();
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

void LmRadioMenu::setUnselected(MenuItem* item) {
    if (!item) return;
    // Runs the tab's action even if that tab is already the chosen one.
    highlight(item);
    chooseHighlighted();
}

bool LmRadioMenu::touchBegan(const Touch& touch) {
    // A second finger is refused while the first is being tracked.
    MenuItem* item = tracking_ ? nullptr : itemAt(touch);
    if (!item) return false;
    highlight(item);
    tracking_ = true;
    return true;
}

void LmRadioMenu::touchMoved(const Touch& touch) {
    verify(tracking_);
    if (MenuItem* item = itemAt(touch)) highlight(item);
}

void LmRadioMenu::touchEnded(const Touch& touch) {
    verify(tracking_);
    const MenuItem* item = itemAt(touch);
    // Lifting the finger off all tabs still chooses the last one lit; only lifting it on a tab
    // that is not lit drops the tap.
    item&& item != highlighted_ ? dropTap() : chooseHighlighted();
}

void LmRadioMenu::touchCancelled(const Touch&) {
    verify(tracking_);
    dropTap();
}

void LmRadioMenu::highlight(MenuItem* item) {
    if (MenuItem* lit = highlighted_ ? highlighted_ : selectedItem_) lit->setSelected(false);
    highlighted_ = item;
    if (item) item->setSelected(true);
}

void LmRadioMenu::chooseHighlighted() {
    // The state is settled before the action runs, so the action may itself choose another tab.
    selectedItem_ = highlighted_;
    highlighted_ = nullptr;
    tracking_ = false;
    if (selectedItem_) selectedItem_->activate();
}

void LmRadioMenu::dropTap() {
    // The old choice is lit again while highlighted_ still names the tab to be darkened, so this
    // must come before the reset.
    highlight(selectedItem_);
    highlighted_ = nullptr;
    tracking_ = false;
}
