/*
 * Deals three face-down cards, lets the player tap one, then turns all three and offers a button
 * to receive the rewards. The constructor lays out everything hidden, including one text list for
 * each reward group, and the taps are taken by transparent buttons that stay disabled until the
 * deal ends. A tap hands the list of the group at getSelectCardIndex to the tapped card and the
 * other lists to the remaining cards. Receiving credits that group together with the base reward,
 * so the tapped position has no effect on what is paid.
 */
#include "economy/rewards/OverturnCards.h"

#include "Engine.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignSpace.h"

using namespace engine;
using signSpace::scaled;

namespace {

constexpr char kFace[] = "Check_11.png";
constexpr float kDealSeconds = 0.5f, kHalfFlipSeconds = 0.15f, kOthersWait = 0.3f;
constexpr float kCardsHeight = 2 / 3.f;

template <class Widget>
Widget* hidden(Widget* widget) {
    widget->setVisible(false);
    return widget;
}

Action* showing(Node* node) {
    return act::call({node, [node] { node->setVisible(true); }});
}

SystemLabel* redLabel(const std::string& text, float fontSize) {
    SystemLabel* label = scaled(SystemLabel::create(text, fontSize));
    label->setColor(kRed);
    return label;
}

}  // namespace

OverturnCards::OverturnCards()
    : highlight_(addChild(hidden(scaled(Sprite::create("Check_12.png"))))), menu_(addChild(Menu::create())) {
    auto* receive =
        ImageItem::create("Check_award_0.png", "Check_award_1.png", {this, &OverturnCards::ReceiveAwardsCallback});
    receiveButton_ = place(menu_, hidden(scaled(receive)), 0.5f, 0.2f);
    // The cards' buttons go into menu_, so the menu must exist before this loop runs.
    for (int index = 0; index < std::ssize(cards_); ++index) cards_[index] = deal(index);
    InitRewardVector();
    CreateBaseAwardTip();
}

// Both pictures start at the middle and glide to 0.25, 0.5 or 0.75 of the width for index 0, 1 or
// 2. The button stands at that end position from the start, invisible and disabled.
OverturnCards::Card OverturnCards::deal(int index) {
    const float across = 0.25f * (index + 1);
    const Card card{ImageItem::create(kFace, kFace, {this, &OverturnCards::CardsCallback}),
                    hidden(scaled(addPicture(this, kFace, 0.5f, kCardsHeight))),
                    scaled(addPicture(this, "Check_10.png", 0.5f, kCardsHeight))};
    place(menu_, scaled(card.button), across, kCardsHeight, 0, index);
    card.button->setOpacity(0);
    card.button->setEnabled(false);

    // The face appears once the back has faded in. It was added before the back, so it stays
    // covered until the flip.
    card.back->runAction(act::sequence(
        {act::fadeIn(kDealSeconds), showing(card.face), act::call({this, &OverturnCards::CardMoveCallbacl})}));
    for (Node* side : {card.face, card.back})
        side->runAction(act::moveTo(kDealSeconds, size().at(across, kCardsHeight)));
    return card;
}

void OverturnCards::InitRewardVector() {
    int index = 0;
    for (const auto& group : signIn().getCardReward()) {
        Node* list = addChild(hidden(make<Node>()));
        for (const CardReward& reward : group)
            list->addAt(redLabel(reward.text(), 20), signSpace::point(0, -50.f * list->childCount()));
        if (index++ == signIn().getSelectCardIndex()) {
            chosenReward_ = list;
        } else {
            otherRewards_.push_back(list);
        }
    }
}

void OverturnCards::CreateBaseAwardTip() {
    std::string text = "以上为额外奖励，奖励为：";
    for (const CardReward& gift : signIn().getBaseReward()) text += gift.text() + " ";
    SystemLabel* tip = place(this, hidden(redLabel(text, 25)), 0.5f, 0.4f);
    tip->setOutline(kWhite);  // it stands on the town
    baseTip_ = tip;
}

// Runs once for each card's deal. They take equally long, so enabling all the buttons each time
// does no harm.
void OverturnCards::CardMoveCallbacl() {
    for (const Card& card : cards_) card.button->setEnabled(true);
}

// The other lists are given out from left to right: if the middle card is tapped, the left one
// gets the first list and the right one the second. A card gets null when the lists run out.
// Disabling each button allows one choice only.
void OverturnCards::CardsCallback(Node* sender) {
    receiveButton_->setVisible(true);
    auto other = otherRewards_.begin();
    for (const Card& card : cards_) {
        card.button->setEnabled(false);
        if (card.button == sender) {
            highlight_->setPosition(card.back->position());
            highlight_->setVisible(true);
            flip(card, chosenReward_, true);
        } else {
            flip(card, other == otherRewards_.end() ? nullptr : *other++, false);
        }
    }
}

void OverturnCards::flip(const Card& card, Node* reward, bool isChosen) {
    if (reward) reward->setPosition(card.face->position() + signSpace::point(0, card.face->height() / 3));

    const float wait = isChosen ? 0 : kOthersWait;
    // The back turns edge-on in 0.15 seconds, and the face takes over from there. The tapped card
    // starts at once, the others 0.3 seconds later.
    card.back->runAction(act::sequence({act::delay(wait), act::turn(kHalfFlipSeconds, 0, 90), act::hide()}));
    // The face has been visible beneath the back since the deal, so it must hide first or it would
    // show while the back narrows.
    card.face->runAction(act::sequence({act::delay(wait), act::hide(), act::delay(kHalfFlipSeconds),
                                        act::together({act::turn(kHalfFlipSeconds, 90, 90), act::show()})}));
    // The prize shows while its card still turns, the others once theirs lie flat.
    runAction(act::sequence(
        {act::delay(isChosen ? kHalfFlipSeconds : wait + 2 * kHalfFlipSeconds), showing(reward), showing(baseTip_)}));
}

void OverturnCards::ReceiveAwardsCallback() {
    // A null chosenReward_ means that no group matched the index, so the index must not be used
    // then.
    if (chosenReward_) DailySignDateManager::AddRewardDate(signIn().getCardReward()[signIn().getSelectCardIndex()]);
    DailySignDateManager::AddRewardDate(signIn().getBaseReward());
    panelHost().UpdatePlayInfo();
    panelHost().removeDailySignLayer();
}
