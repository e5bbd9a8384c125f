#pragma once

#include <array>

#include "HeroRules.h"
#include "economy/host/LumoBuilderInterface.h"

class LumoBuildHeroOverturnCards;
struct LumoBuildHeroOverturnCardsLoader : LumoBuildLoaderInterface<LumoBuildHeroOverturnCards> {};

/// The hero draw: three face-down cards at three prices. A touch buys one, which turns over when the server has said
/// what it holds; the next touch turns it back.
class LumoBuildHeroOverturnCards
    : public LumoBuilderInterface<LumoBuildHeroOverturnCards, LumoBuildHeroOverturnCardsLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildMainMenu";

    void setUp();
    void onExit() override;
    bool touchBegan(const engine::Touch& touch) override;

    /// Turns the chosen card over to show the manager's draw results, which the manager has paid.
    void OverturnCards();
    /// The server would not draw: the cards may be touched again.
    void drawRefused();

private:
    enum class State { Spreading, Ready, Drawing, Flipping, TurnedOver };
    struct Card {
        engine::Node* face = nullptr;
        engine::Node* back = nullptr;
    };

    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildHeroOverturnCards::OnMenuClicked)}; }

    void InitBackground();
    void InitCards();
    Card dealCard(int price, float x);
    /// The ends of the animations: the cards are dealt, one is turned over, it is turned back.
    void DoneCardsAnimationCallback();
    void DoneOverTurnCardsCallback();
    void DoneTryAgain();
    void buyCard(int card);
    void AddRewardText();
    void TryAgain();
    void OnMenuClicked(engine::Node* sender);

    engine::Node* background_ = nullptr;
    engine::Node* chosenMarker_ = nullptr;
    std::array<Card, rules::kHeroDrawPrices.size()> cards_;
    State state_ = State::Spreading;
    int chosen_ = 0;
};
