#pragma once

#include <string>

#include "scene/Layer.h"
#include "widgets/MenuItem.h"

/// A box with one line of text over the sign-in calendar. While it is shown it keeps touches from what lies under it.
class SignPrompt : public engine::Layer {
public:
    bool touchBegan(const engine::Touch&) override { return isVisible(); }

protected:
    SignPrompt(const std::string& text, engine::Color color);
    /// `answer` is "yes" or "no".
    void addAnswer(const std::string& answer, float across, engine::MenuItem::Handler handler);

private:
    engine::Node* background_;
};

/// Asks whether to make up for yesterday with gems.
class BuQianEnsureWindow : public SignPrompt {
public:
    BuQianEnsureWindow(engine::MenuItem::Handler onYes, engine::MenuItem::Handler onNo);
};

/// Lists the gifts of a day without cards.
class ReceiveAwardsEnsureWindow : public SignPrompt {
public:
    explicit ReceiveAwardsEnsureWindow(engine::MenuItem::Handler onYes);
};
