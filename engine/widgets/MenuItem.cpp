/*
 * Implements buttons whose look is derived from two flags, enabled and selected. The base class
 * stores the flags and calls the virtual updateLook after each change, and each subclass
 * translates them into visible pictures, a scale or the state of nested items. Running the handler
 * goes through activate, which does nothing for a disabled item; the toggle extends it to step to
 * its next choice first.
 */
#include "widgets/MenuItem.h"

#include "scene/Label.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

Node* optionalSprite(const std::string& picture) { return picture.empty() ? nullptr : Sprite::create(picture); }

}  // namespace

// ---- MenuItem ----

MenuItem::MenuItem(Handler handler) : handler_(std::move(handler)) { setAnchor({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (enabled_) handler_(this);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateLook();
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    updateLook();
}

// ---- ImageItem ----

ImageItem* ImageItem::create(const std::string& normal, const std::string& pressed, Handler handler) {
    return create(normal, pressed, {}, std::move(handler));
}

ImageItem* ImageItem::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             Handler handler) {
    return make<ImageItem>(optionalSprite(normal), optionalSprite(pressed), optionalSprite(disabled),
                           std::move(handler));
}

ImageItem::ImageItem(Node* normal, Node* pressed, Node* disabled, Handler handler) : MenuItem(std::move(handler)) {
    // Each of these calls ends in updateLook, which therefore has to cope with slots that are
    // still empty.
    setNormalImage(normal);
    setPressedImage(pressed);
    setDisabledImage(disabled);
}

void ImageItem::setNormalImage(Node* image) {
    // Without an image the item keeps its former size.
    if (image) setSize(image->size());
    replace(normal_, image);
}

void ImageItem::setPictures(const std::string& normal, const std::string& pressed) {
    setNormalImage(optionalSprite(normal));
    setPressedImage(optionalSprite(pressed));
}

void ImageItem::replace(Ref<Node>& slot, Node* image) {
    removeChild(slot);
    slot = image;
    if (image) {
        // Anchored at its lower left corner, the picture lines up with the item's origin.
        image->setAnchor({0, 0});
        // Only a tint or opacity that differs from the default is handed on, so an untinted item
        // leaves the image's own colour alone.
        if (color() != kWhite) image->setColor(color());
        if (opacity() != 255) image->setOpacity(opacity());
        // Behind whatever else the item carries, such as its caption, also when the picture is swapped later.
        addChild(image, -1);
    }
    // Hides the new image at once if the current state calls for another.
    updateLook();
}

void ImageItem::setColor(Color color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (image) image->setColor(color);
    }
}

void ImageItem::setOpacity(int opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (image) image->setOpacity(opacity);
    }
}

void ImageItem::updateLook() {
    // Disabled takes precedence over pressed.
    Node* wanted = !isEnabled() ? disabled_ : isSelected() ? pressed_ : normal_;
    if (!wanted) wanted = normal_;
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == wanted);
    }
}

// ---- LabelItem ----

LabelItem::LabelItem(Label* label, Handler handler) : MenuItem(std::move(handler)), label_(label) {
    // The item takes the label's size at this moment, and nothing in this class follows the label
    // later.
    setSize(label->size());
    addAt(label, size().center());
}

LabelItem::~LabelItem() = default;

void LabelItem::setColor(Color color) {
    MenuItem::setColor(color);
    label_->setColor(color);
}

void LabelItem::setOpacity(int opacity) {
    MenuItem::setOpacity(opacity);
    label_->setOpacity(opacity);
}

// Scales the label rather than the item, so the item's own size stays the same while pressed.
void LabelItem::updateLook() { label_->setScale(isSelected() ? 1.1f : 1); }

// ---- ToggleItem ----

ToggleItem::ToggleItem(const std::vector<MenuItem*>& choices, Handler handler)
    : MenuItem(std::move(handler)), choices_(choices.begin(), choices.end()) {
    // Each choice sits at half its own size, so with a centred anchor it exactly fills the toggle
    // once that takes on its size.
    for (MenuItem* choice : choices_) addAt(choice, choice->size().center());
    // With no choices this returns early, before the null selectedChoice could be used.
    setSelectedIndex(0);
}

void ToggleItem::setSelectedIndex(int index) {
    if (index < 0 || index >= std::ssize(choices_)) return;
    index_ = index;
    // Choices may differ in size, so the toggle's own box changes with the selection.
    setSize(selectedChoice()->size());
    updateLook();
}

void ToggleItem::activate() {
    // Moves on before the handler runs, which thus sees the new index. Of three choices, index 2
    // leads to 3 % 3 = 0. The test for an empty list prevents a division by zero.
    if (isEnabled() && !choices_.empty()) setSelectedIndex((index_ + 1) % static_cast<int>(choices_.size()));
    MenuItem::activate();
}

void ToggleItem::updateLook() {
    for (MenuItem* choice : choices_) {
        choice->setVisible(choice == selectedChoice());
        // The choices mirror the toggle's flags, so a pressed toggle shows the pressed look of its
        // current choice. Their own handlers are not run from here.
        choice->setEnabled(isEnabled());
        choice->setSelected(isSelected());
    }
}

}  // namespace engine
