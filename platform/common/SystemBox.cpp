/*
 * Builds the host's own boxes: a paper card in the middle of a veil that swallows touches. An
 * alert has a title, a message and a button that removes it, while a waiting box has no button and
 * stays until its owner removes it.
 */
#include "common/SystemBox.h"

#include <limits>

#include "scene/Director.h"
#include "scene/Label.h"
#include "widgets/Menu.h"

using namespace engine;

namespace {

// The smallest int, so no other listener's number can come before it.
constexpr int kBeforeEverything = std::numeric_limits<int>::min();
constexpr float kWidth = 420, kPadding = 22, kTitleHeight = 44;
constexpr Size kButtonSize{132, 38};
constexpr Color kVeil{0, 0, 0, 140}, kPaper{246, 243, 236}, kInk{44, 48, 56}, kAccent{48, 104, 168},
    kAccentPressed{32, 74, 124};

}  // namespace

SystemBox::SystemBox() : ColorLayer(kVeil) { listenForTouches(kBeforeEverything, Swallow::Yes); }

SystemBox* SystemBox::alert(const std::string& title, const std::string& text) {
    auto* box = make<SystemBox>();
    auto* message = SystemLabel::create(text, 18, {kWidth - 2 * kPadding, 0}, Align::Center);
    message->setColor(kInk);

    // The card grows with the message. At a message height of 60 it is 44 + 60 + 38 + 66 = 208
    // high: the bar starts at 164, the message spans 82 to 142 and the button 22 to 60, with 22
    // between neighbours.
    Node* card = box->addCard(kTitleHeight + message->height() + kButtonSize.height + 3 * kPadding);
    Node* bar = card->addAt(make<ColorLayer>(kAccent, Size(kWidth, kTitleHeight)), {0, card->height() - kTitleHeight});
    bar->addAt(SystemLabel::create(title, 20), bar->size().center());
    card->addAt(message, {kWidth / 2, bar->position().y - kPadding - message->height() / 2});
    card->addAt(box->makeCloseButton(), {kWidth / 2, kPadding + kButtonSize.height / 2});
    return box;
}

SystemBox* SystemBox::waiting(const std::string& text) {
    auto* box = make<SystemBox>();
    Node* card = box->addCard(4 * kPadding);
    card->addAt(SystemLabel::create(text, 20), card->size().center())->setColor(kInk);
    return box;
}

Node* SystemBox::addCard(float height) {
    const Size card(kWidth, height);
    return addAt(make<ColorLayer>(kPaper, card), windowSize().center() - card.center());
}

Node* SystemBox::makeCloseButton() {
    auto* item = make<ImageItem>(make<ColorLayer>(kAccent, kButtonSize), make<ColorLayer>(kAccentPressed, kButtonSize));
    item->setHandler({this, [this] { removeFromParent(); }});
    item->addAt(SystemLabel::create("知道了", 18), kButtonSize.center(), 1);
    Menu* menu = Menu::create({item});
    // Matches the veil's own priority, as the veil swallows touches ahead of any later number.
    menu->setTouchPriority(kBeforeEverything);
    return menu;
}
