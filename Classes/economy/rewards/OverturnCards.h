#pragma once

#include <array>

#include "scene/Layer.h"

namespace engine {
class MenuItem;
}

/// The sign-in's card game: three cards deal out and the player turns one. The server has chosen the prize already;
/// the tap only decides on which card it shows.
class OverturnCards : public engine::Layer {
public:
    OverturnCards();

private:
    struct Card {
        engine::MenuItem* button;
        engine::Node* face;
        engine::Node* back;
    };

    Card deal(int index);
    void InitRewardVector();
    void CreateBaseAwardTip();
    void CardMoveCallbacl();
    void CardsCallback(engine::Node* sender);
    /// `reward` may be null.
    void flip(const Card& card, engine::Node* reward, bool isChosen);
    void ReceiveAwardsCallback();

    engine::Node* highlight_;
    engine::Node* menu_;
    engine::Node* receiveButton_;
    engine::Node* baseTip_ = nullptr;
    std::array<Card, 3> cards_{};
    engine::Node* chosenReward_ = nullptr;
    std::vector<engine::Node*> otherRewards_;
};
