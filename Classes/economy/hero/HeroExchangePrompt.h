#pragma once

#include "dialog/PromptWindowInterface.h"

/// The look of the two prompts that offer skill books for a hero.
class HeroExchangePrompt : public PromptWindowInterface {
protected:
    struct Wording {
        const char* title;
        const char* question;
        float questionSize;
        const char* note;
    };

    /// Builds the window and gives back the question's label.
    engine::Node* showOffer(const Wording& wording, const std::string& heroId, int level, int skillBooks);
};
