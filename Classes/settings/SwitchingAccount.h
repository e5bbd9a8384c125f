#pragma once

#include "dialog/PromptWindowInterface.h"

class LumoBuildOptions;

/// The carrier build's question before it leaves the account.
class SwitchingAccount : public PromptWindowInterface {
public:
    bool init(LumoBuildOptions* options);

    void EnsureCallback(engine::Node* sender) override;
    void CancelCallback(engine::Node* sender) override;

private:
    engine::Weak<LumoBuildOptions> activeOptionsPanel_;
};
