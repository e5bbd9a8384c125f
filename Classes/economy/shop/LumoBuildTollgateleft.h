#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "widgets/Menu.h"

/// The stars won in the whole campaign, as the list last counted them.
inline int nowlevelstar = 0;

class LumoBuildTollgateleft;
struct LumoBuildTollgateleftLoader : LumoBuildLoaderInterface<LumoBuildTollgateleft> {};

/// The left half of the fight-choice screen: the campaign's levels that the player has reached, with their stars.
/// A press selects one and puts the attack button under it. The panel scrolls by moving itself.
class LumoBuildTollgateleft : public LumoBuilderInterface<LumoBuildTollgateleft, LumoBuildTollgateleftLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTollgateleft";

    void setUp();
    void reset();
    /// The selected level still lacks a star.
    bool IsSendSkillBooks() const;

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override { touchEnded(touch); }

private:
    static constexpr int kNoLevel = -1;

    Bindings bindings() override;
    void OnMenuAttackClicked(engine::Node* sender);
    void OnMenuAttack();

    engine::MenuItem* row(int level) const { return rowMenu_->child<engine::MenuItem>(level); }
    void showProgress();
    void select(int level);

    engine::Ref<engine::Menu> rowMenu_;
    engine::Menu* attackMenu_ = nullptr;
    int selection_ = kNoLevel;
    float fling_ = 0;
    bool dragged_ = false;
};
