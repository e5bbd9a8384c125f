#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildHeroListNode;

/// The price of a hero's next level, and whether the player had that much when it was shown.
struct HeroLevelUpResource {
    bool IsEnough = true;
    int Iron = 0;
    int Oil = 0;
};

class LumoBuildHeroUpGrade;
struct LumoBuildHeroUpGradeLoader : LumoBuildLoaderInterface<LumoBuildHeroUpGrade> {};

/// The panel over the altar in which a hero's level is raised for iron and oil, and his skill for skill books.
class LumoBuildHeroUpGrade : public LumoBuilderInterface<LumoBuildHeroUpGrade, LumoBuildHeroUpGradeLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildHeroUpGrade";

    void setUp(int index, LumoBuildHeroListNode* card);
    /// Switches the panel's buttons.
    void SetTouchEnable(bool enabled);

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildHeroUpGrade::OnMenuClicked)}; }

    engine::Node* window() const { return child(0); }

    void scaleFonts();
    void CreateHeroLevelUpResourceSlider();
    void InitControlSliderVector();
    /// The cost bar of the iron or the oil group.
    void CreateControlSlider(int group);
    void RefreshDate();
    void RefreshHeroImageName();
    void RefreshHeroQualityStar();
    void RefreshHeroLevelUpResource();
    void RefreshHeroMaxLevel();
    void RefreshHeroLevelProperty();
    void RefreshHeroHelpFulText();
    void RefreshHeroSkillBook();
    void RefreshHeroSkillProperty();
    void RefreshHeroSkillMaxLevel();
    void coverButton(int tag);

    void OnMenuClicked(engine::Node* sender);
    void HeroLevelUpCallback();
    void HeroSkillLevelUpCallback();
    void AddHeroLevelUpParticle();
    void close();

    int index_ = 0;
    engine::Weak<LumoBuildHeroListNode> card_;
    HeroLevelUpResource price_;
};
