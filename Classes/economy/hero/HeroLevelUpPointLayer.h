#pragma once

#include "dialog/PromptWindowInterface.h"

class LumoBuildHeroUpGrade;

/// Says what the player lacks for a hero's upgrade, and offers the shop. It opens as a child of the upgrade panel.
class HeroLevelUpPointLayer : public PromptWindowInterface {
public:
    enum class TipType { Resources, SkillBooks };

    bool init(TipType lacking);
    void onEnter() override;
    void onExit() override;

    void EnsureCallback(engine::Node* sender) override;
    void CancelCallback(engine::Node* sender) override;

private:
    engine::Weak<LumoBuildHeroUpGrade> upgradePanel_;
};
