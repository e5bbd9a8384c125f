#pragma once

#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/host/LumoBuilderInterface.h"
#include "economy/research/Research.h"
#include "sprite/TileMapSprite.h"

/// The card of the research that runs in the selected laboratory, with the button that finishes it for gems. It shows
/// the moment at which it opened. `Panel` names its `kFamily`.
template <class Panel, class Loader>
class ResearchProgressPanel : public LumoBuilderInterface<Panel, Loader> {
public:
    void setUp(int index) { showResearchProgress(*this, laboratory_, {Panel::kFamily, index}); }

protected:
    LayoutPanel::Bindings bindings() override {
        return {this->selector("OnMenuUpGradeIngClicked", &ResearchProgressPanel::OnMenuUpGradeIngClicked),
                this->selector("OnContrllorExitClicked", &ResearchProgressPanel::OnContrllorExitClicked)};
    }

private:
    void OnMenuUpGradeIngClicked() {
        // Closing resumes the game, which the gate's offer of gems must be able to pause again.
        panelHost().removeQuickFinshLayer();
        finishResearchWithGems(laboratory_);
    }

    void OnContrllorExitClicked() { panelHost().removeQuickFinshLayer(); }

    const engine::Weak<TileMapSprite> laboratory_ = tileMapSprite;
};
