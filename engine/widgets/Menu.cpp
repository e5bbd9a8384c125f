/*
 * Routes one touch at a time to the items among the menu's children. touchBegan claims the touch
 * only if it finds an item, touchMoved shifts the selection to whatever item is under the finger,
 * and touchEnded activates the one selected last. The selection changes through select, which
 * keeps the items' pressed look in step with it.
 */
#include "widgets/Menu.h"

namespace engine {

Menu* Menu::create(const std::vector<MenuItem*>& items, Vec2 position) {
    auto* menu = make<Menu>();
    menu->setPosition(position);
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    setPosition(size().center());
    listenForTouches(kMenuPriority, Swallow::Yes);
}

void Menu::limitTouchesTo(const Rect& window) {
    touchArea_ = window;
    limited_ = true;
}

void Menu::alignVertically(float gap) {
    // Starts at half the total height. Two items 20 high with a gap of 5 give -2.5 + 12.5 + 12.5 =
    // 22.5, so their centres land at 12.5 and -12.5.
    float top = -gap / 2;
    for (const Node* item : children()) top += (item->boundingBox().height + gap) / 2;
    for (Node* item : children()) {
        const float height = item->boundingBox().height;
        item->setPosition({0, top - height / 2});
        top -= height + gap;
    }
}

void Menu::alignHorizontally(float gap) {
    // Widths 30 and 50 with a gap of 10 give 5 - 20 - 30 = -45, and the centres land at -30 and
    // 20.
    float left = gap / 2;
    for (const Node* item : children()) left -= (item->boundingBox().width + gap) / 2;
    for (Node* item : children()) {
        const float width = item->boundingBox().width;
        item->setPosition({left + width / 2, 0});
        left += width + gap;
    }
}

void Menu::setColor(Color color) {
    Layer::setColor(color);
    for (Node* child : children()) child->setColor(color);
}

void Menu::setOpacity(int opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : children()) child->setOpacity(opacity);
}

bool Menu::touchBegan(const Touch& touch) {
    // While one finger is tracked, a second one is refused. The touch area is tested only here,
    // not during later moves.
    if (tracking_ || !enabled_ || !isShown() || (limited_ && !touchArea_.contains(touch.location))) return false;
    select(itemAt(touch));
    tracking_ = selectedItem_ != nullptr;
    return tracking_;
}

void Menu::touchMoved(const Touch& touch) { select(itemAt(touch)); }

void Menu::touchEnded(const Touch& touch) {
    // A finger may lift somewhere else without having been seen to move there.
    select(itemAt(touch));
    MenuItem* item = selectedItem_;
    // Resets the selection and tracking before the handler runs, so that it finds the menu ready
    // for a new touch. The qualified call bypasses overrides in derived classes.
    Menu::touchCancelled(touch);
    if (item) item->activate();
}

void Menu::touchCancelled(const Touch&) {
    select(nullptr);
    tracking_ = false;
}

void Menu::onTouchesLost() { touchCancelled({}); }

MenuItem* Menu::itemAt(const Touch& touch) const {
    for (Node* child : children()) {
        // Children that are not items are passed over.
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->containsWindowPoint(touch.location)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Spares the item a new look for each small move of the finger.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->setSelected(false);
    selectedItem_ = item;
    if (item) item->setSelected(true);
}

}  // namespace engine
