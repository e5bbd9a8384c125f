#pragma once

#include "economy/hero/HeroExchangePrompt.h"

class LumoBuildHeroListNode;

/// Asks whether the hero of a card in the altar is to be recycled into skill books.
class HeroRecoverLayer : public HeroExchangePrompt {
public:
    bool init(int index, LumoBuildHeroListNode* card);

    void EnsureCallback(engine::Node* sender) override;
    void CancelCallback(engine::Node* sender) override;

private:
    int skillBooks_ = 0;
    engine::Weak<LumoBuildHeroListNode> card_;
};
