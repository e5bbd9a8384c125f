/*
 * Runs the paid hero draw as a chain of states around the dealt cards. Touches count only in
 * Ready, where one buys a card, and in TurnedOver, where one turns it back. Buying sends the price
 * to the server and waits in Drawing; OverturnCards then leads through Flipping to TurnedOver,
 * while drawRefused returns to Ready. The end of each animation makes the next state change, so a
 * touch during a movement does nothing. The panel registers itself with the hero manager, which
 * receives the server's reply.
 */
#include "economy/hero/LumoBuildHeroOverturnCards.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroScreens.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;

namespace {

enum Tag { kBackground = 0, kMenu = 0, kCloseButton = 0, kSpareButton = 1 };

constexpr float kSpreadTime = 0.5f;
// Each side turns for half of the flip, so a whole flip takes 0.3 seconds.
constexpr float kHalfFlipTime = 0.15f;
constexpr float kCardY = 0.4f;

constexpr char kWelcome[] =
    "欢迎参加召集活动,在这里你会有意想不到的收获哦!\n"
    "    50宝石召集(资源,技能书,1星英雄,2星英雄)\n"
    "    200宝石召集(资源,技能书,1星英雄,2星英雄)\n"
    "    400宝石召集(资源,技能书,2星英雄,3星英雄)";

struct Goods {
    std::string_view id;
    const char* picture;
    const char* name;
};

constexpr Goods kGoods[] = {
    {"oil", "oil.png", "石油"},
    {"iron", "steel.png", "铁矿"},
    {"skill_points", "jinengshu.png", "技能书"},
    {"gem", "gem.png", "宝石"},
};

/// Null for a hero and for anything unknown.
const Goods* goodsOf(const LotteryData& reward) {
    // Both type and id must match. An id of "oil" with the type "common" gives the oil entry, but
    // the same id with the type "hero" gives null.
    const Goods* goods = std::ranges::find(kGoods, reward.ID, &Goods::id);
    return reward.Type == "common" && goods != std::end(kGoods) ? goods : nullptr;
}

// A face ends its flip mirrored, so what it carries is mirrored beforehand.
void printOnFace(Node* face, const std::string& picture, const std::string& text) {
    addPicture(face, picture, 0.5f, 2 / 3.0f)->setFlipX(true);
    SystemLabel* label = place(face, SystemLabel::create(text, 25), 0.5f, 1 / 3.0f);
    label->setColor(kBlack);
    label->setFlipX(true);
}

// Turns the visible side from 0 to 90 degrees, where it is edge-on, and hides it there. Started
// together with CreateOpenCardAction on the other side, it makes one continuous flip.
Action* CreateCloseCardAction() { return act::sequence({act::turn(kHalfFlipTime, 0, 90), act::hide()}); }

Action* CreateOpenCardAction() {
    // Stays hidden while the other side closes, then goes on from 90 degrees by another 90. It
    // ends at 180, which is why the face is seen mirrored.
    return act::sequence({act::hide(), act::delay(kHalfFlipTime), act::show(), act::turn(kHalfFlipTime, 90, 90)});
}

}  // namespace

void LumoBuildHeroOverturnCards::setUp() {
    setHeroUIScale();
    heroes().setLumoBuildHeroOverturnCards(this);
    find({kBackground, kMenu, kSpareButton})->setVisible(false);
    for (const char* sheet : {"Ui_Check", "Ui_GameMenu", "Ui_RetainPictures"})
        SpriteFrame::loadSheet(fmt::format("Public_pictures/{}.plist", sheet));
    listenForTouches(0, Swallow::No);
    InitBackground();
    InitCards();
}

void LumoBuildHeroOverturnCards::onExit() {
    // The reply to a draw is bound to the manager and can arrive after the panel has closed. The
    // null tells the manager that there are no cards left to turn.
    heroes().setLumoBuildHeroOverturnCards(nullptr);
    LayoutPanel::onExit();
}

void LumoBuildHeroOverturnCards::InitBackground() {
    background_ = child(kBackground);
    addChild(make<ColorLayer>(kBlack.withAlpha(100)), -1);
    SystemLabel* welcome = place(background_, SystemLabel::create(kWelcome, 25), 0.5f, 0.8f);
    applyHeroUIScale(welcome);
    welcome->setAnchor({0.5f, 1});
    welcome->setColor(kRed);
}

void LumoBuildHeroOverturnCards::InitCards() {
    // The cards end at 0.25, 0.5 and 0.75 of the background's width, in the order of the prices.
    for (int i = 0; i < std::ssize(cards_); ++i) cards_[i] = dealCard(rules::kHeroDrawPrices[i], 0.25f * (i + 1));
    // Waits as long as the cards slide, so that none can be bought before it has reached its
    // place.
    runAction(act::sequence(
        {act::delay(kSpreadTime), act::call({this, &LumoBuildHeroOverturnCards::DoneCardsAnimationCallback})}));

    // Added after the cards, so that it is drawn over them.
    chosenMarker_ = background_->addChild(Sprite::create("Check_12.png"));
    chosenMarker_->setVisible(false);
    applyHeroUIScale(chosenMarker_);
}

/// The card appears in the middle and slides to `x`, a fraction of the background's width.
LumoBuildHeroOverturnCards::Card LumoBuildHeroOverturnCards::dealCard(int price, float x) {
    const Card card{addPicture(background_, "Check_11.png", 0.5f, kCardY),
                    addPicture(background_, "Check_10.png", 0.5f, kCardY)};
    // Face and back make the same move although only the back is seen, because the later flip
    // needs both in one place.
    for (Node* side : {card.face, card.back}) {
        applyHeroUIScale(side);
        side->runAction(act::moveTo(kSpreadTime, background_->size().at(x, kCardY)));
    }
    card.face->setVisible(false);
    card.back->runAction(act::fadeIn(kSpreadTime));

    Sprite* gem = addPicture(background_, "gem.png", x, 0.21f);
    gem->setScale(0.7f);
    // Anchored by its lower right corner at the gem's lower left, the price grows to the left and
    // a longer number doesn't cover the gem.
    gem->addChild(BitmapLabel::create(std::to_string(price), "fonts/ztda2_0.fnt"))->setAnchor({1, 0});
    return card;
}

void LumoBuildHeroOverturnCards::DoneCardsAnimationCallback() { state_ = State::Ready; }

void LumoBuildHeroOverturnCards::DoneOverTurnCardsCallback() { state_ = State::TurnedOver; }

void LumoBuildHeroOverturnCards::DoneTryAgain() { state_ = State::Ready; }

bool LumoBuildHeroOverturnCards::touchBegan(const Touch& touch) {
    // TryAgain sets Flipping, so this touch ends at the next check. It only turns the card back
    // and can't buy another.
    if (state_ == State::TurnedOver) TryAgain();
    if (state_ != State::Ready) return false;
    for (int i = 0; i < std::ssize(cards_); ++i) {
        if (!cards_[i].back->windowBox().contains(touch.location)) continue;
        buyCard(i);
        return true;
    }
    return false;
}

// One draw at a time: two fingers on two cards would otherwise buy both, and only one could be shown.
void LumoBuildHeroOverturnCards::buyCard(int card) {
    chosen_ = card;
    const int price = rules::kHeroDrawPrices[card];
    if (hub().getGem() < price) return showWarning("宝石不足");
    // Set before the request goes out: OverturnCards and drawRefused ignore a reply that finds any
    // state but Drawing.
    state_ = State::Drawing;
    // The price travels with the request, so that the manager knows what this draw cost without
    // asking the panel.
    heroes().requestServerData_Lottery(
        {&heroes(), [price](const Json& reply) { heroes().requestServerData_Lottery_Callback(reply, price); }}, price);
}

void LumoBuildHeroOverturnCards::drawRefused() {
    if (state_ == State::Drawing) state_ = State::Ready;
}

void LumoBuildHeroOverturnCards::OverturnCards() {
    if (state_ != State::Drawing) return;
    state_ = State::Flipping;
    const auto [face, back] = cards_[chosen_];
    // The marker stays on this card after it is turned back, until the next draw moves it.
    chosenMarker_->setPosition(back->position());
    chosenMarker_->setVisible(true);
    face->runAction(act::sequence(
        {CreateOpenCardAction(), act::call({this, &LumoBuildHeroOverturnCards::DoneOverTurnCardsCallback})}));
    back->runAction(CreateCloseCardAction());

    // The face is still hidden for the first half of the flip, so the reward is printed before it
    // comes into view.
    AddRewardText();
}

void LumoBuildHeroOverturnCards::AddRewardText() {
    Node* face = cards_[chosen_].face;
    for (const LotteryData& reward : heroes().getLotteryDataVector()) {
        if (const Goods* goods = goodsOf(reward)) {
            printOnFace(face, goods->picture, fmt::format("{}\n{}", goods->name, reward.Num));
        } else if (reward.Type == "hero") {
            // A hero's text is his name followed by his quality, so a quality of 2 ends in "2星".
            printOnFace(face, "buildMsgUI/hero_0.png",
                        fmt::format("{}{}星", heroes().GetHeroName(reward.ID), heroes().GetHeroQuality(reward.ID)));
        }
    }
}

void LumoBuildHeroOverturnCards::TryAgain() {
    state_ = State::Flipping;
    const auto [face, back] = cards_[chosen_];
    // Clears the old reward, which the next draw of this card would otherwise print over.
    face->removeAllChildren();
    face->runAction(
        act::sequence({CreateCloseCardAction(), act::call({this, &LumoBuildHeroOverturnCards::DoneTryAgain})}));
    back->runAction(CreateOpenCardAction());
}

void LumoBuildHeroOverturnCards::OnMenuClicked(Node* sender) {
    if (sender->tag() == kCloseButton) panelHost().removeLotteryLayer();
}
