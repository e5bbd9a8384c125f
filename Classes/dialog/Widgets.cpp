/*
 * Creates single buttons and writes into labels that are known only as nodes.
 */
#include "dialog/Widgets.h"

using namespace engine;

ImageItem* addButton(Node* parent, const std::string& normal, const std::string& pressed, float x, float y,
                     MenuItem::Handler handler, int priority) {
    auto* button = ImageItem::create(normal, pressed, std::move(handler));
    button->setPosition(parent->size().at(x, y));
    // A menu of its own lets the priority apply to this button alone.
    parent->addChild(Menu::create({button}))->setTouchPriority(priority);
    return button;
}

void setText(Node* label, std::string text) {
    // The cast gives null for a missing node or one that is no label, and nothing is written.
    if (auto* target = dynamic_cast<Label*>(label)) target->setText(std::move(text));
}

void setText(Node* label, int number) { setText(label, std::to_string(number)); }
