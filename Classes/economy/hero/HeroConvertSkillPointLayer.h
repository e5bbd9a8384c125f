#pragma once

#include "economy/hero/HeroExchangePrompt.h"

/// Offers skill books for a hero in the inbox whose kind the player already owns.
class HeroConvertSkillPointLayer : public HeroExchangePrompt {
public:
    /// False when the inbox has no such message.
    bool init(int inboxIndex);

    void EnsureCallback(engine::Node* sender) override;
    void CancelCallback(engine::Node* sender) override;

private:
    // Copied, since a heartbeat may have the inbox fetched anew while the prompt is open.
    std::string messageId_;
    int skillBooks_ = 0;
};
