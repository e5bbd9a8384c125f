#pragma once

#include "economy/host/LumoBuilderInterface.h"

namespace engine {
class Menu;
class ToggleItem;
}  // namespace engine

class LumoBuildHeroListNode;
struct LumoBuildHeroListNodeLoader : LumoBuildLoaderInterface<LumoBuildHeroListNode> {};

/// One card in the altar's strip: a hero with his duty toggle, the ways to upgrade and recycle him and, if he is only
/// lent, the time he has left. The strip reuses a card for other heroes.
class LumoBuildHeroListNode : public LumoBuilderInterface<LumoBuildHeroListNode, LumoBuildHeroListNodeLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildInHeroIist";

    void setUp() { CreateBattleDefenseButton(); }
    void onEnter() override;
    void onExit() override;

    void UpDateShow(int index);
    void RefreshHeroLevel();
    /// Recycles the hero and takes his card out of the strip.
    void RemoveListNode();

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildHeroListNode::OnMenuClicked)}; }

    engine::Node* face() const { return child(0); }
    engine::Menu* menu() const;

    void CreateBattleDefenseButton();
    void RefreshHeroSkill();
    void RefreshHeroQualityStar();
    void RefreshHeroImage();
    void RefreshBattleDefenseButton();
    bool IsShowHeroLevelUpTips() const;
    void RefreshHeroLevelUpTips();
    void RefreshHeroLastTime();
    void countDown();
    /// The look of a hero whose time is up.
    void HeroMaturityContral();

    void OnMenuClicked(engine::Node* sender);
    void BattleDefenseButtonCallback();
    void SetoffTouch();
    void SetonTouch();

    int index_ = 0;
    engine::ToggleItem* dutyToggle_ = nullptr;
};
