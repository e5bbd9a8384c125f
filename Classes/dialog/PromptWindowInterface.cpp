/*
 * Builds a modal yes/no window and passes its button presses on to a subclass. `CreateWindow`
 * stacks a dark layer, the panel with its two buttons, and a shield that swallows the touches the
 * buttons leave. A press takes the shield away first and then runs the subclass's handler,
 * `EnsureCallback` for yes or `CancelCallback` for no.
 */
#include "dialog/PromptWindowInterface.h"

#include "Engine.h"
#include "dialog/Widgets.h"

using namespace engine;

namespace {

// The buttons are asked first, then the shield, and only then would any message box or panel be.
constexpr int kButtonPriority = -200;
constexpr int kShieldPriority = -130;

class PromptShieldedTouchLayer : public Layer {
public:
    PromptShieldedTouchLayer() { listenForTouches(kShieldPriority, Swallow::Yes); }
    bool touchBegan(const Touch&) override { return true; }
};

}  // namespace

void PromptWindowInterface::CreateWindow(const std::string& title) {
    const Size window = windowSize();
    addChild(make<ColorLayer>(kBlack.withAlpha(150)));
    panel_ = addAt(Sprite::create("background_2.png"), window.center());
    panel_->setScale(960 / window.width, 640 / window.height);
    place(panel_, SystemLabel::create(title, 30), 0.5f, 0.9f)->setColor(kBlack);

    menu_ = panel_->addChild(Menu::create());
    menu_->setTouchPriority(kButtonPriority);
    menu_->addAt(ImageItem::create("Retain_2.png", "Retain_3.png", {this, &PromptWindowInterface::YesCallback}),
                 panel_->size().at(0.3f, 0.2f));
    menu_->addAt(ImageItem::create("Retain_0.png", "Retain_1.png", {this, &PromptWindowInterface::NoCallback}),
                 panel_->size().at(0.7f, 0.2f));
    shield_ = addChild(make<PromptShieldedTouchLayer>());
}

void PromptWindowInterface::YesCallback(Node* sender) {
    // The shield goes first because `EnsureCallback` may remove the window, after which no member
    // may be touched.
    removeShield();
    EnsureCallback(sender);
}

void PromptWindowInterface::NoCallback(Node* sender) {
    removeShield();
    CancelCallback(sender);
}

void PromptWindowInterface::removeShield() {
    if (shield_) shield_->removeFromParent();
    // Forgotten at once, so that a second press does not remove a node that has already gone.
    shield_ = nullptr;
}
