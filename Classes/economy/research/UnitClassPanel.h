#pragma once

#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/host/LumoBuilderInterface.h"
#include "economy/research/Research.h"
#include "economy/research/UnitCard.h"
#include "sprite/TileMapSprite.h"

/// The card of one troop or spell. It only informs when a production panel has opened it, and sells the next level when
/// the laboratory's picker has. The opener waits hidden: Return shows it again, the other buttons close both.
///
/// `Panel` names its `kFamily` and the host's operations `kRemove`, `kShowProducer` and `kRemoveProducer`.
template <class Panel, class Loader>
class UnitClassPanel : public LumoBuilderInterface<Panel, Loader> {
public:
    void setUp(int index, bool info) {
        kind_ = {Panel::kFamily, index};
        info_ = info;
        UnitCard card(*this, kind_);
        info ? card.showInfo() : card.showOffer();
    }

private:
    LayoutPanel::Bindings bindings() override {
        return {this->selector("OnMenuConsumptionClicked", &UnitClassPanel::OnMenuConsumptionClicked),
                this->selector("OnContrllorReturnClicked", &UnitClassPanel::OnContrllorReturnClicked),
                this->selector("OnContrllorExitClicked", &UnitClassPanel::OnContrllorExitClicked)};
    }

    void OnMenuConsumptionClicked() {
        engine::logDebug("OnMenuConsumptionClicked....");
        if (!info_) payForResearch(building_, kind_);
        closeWithOpener();
    }

    void OnContrllorReturnClicked() {
        engine::logDebug("OnContrllorReturnClicked....");
        (panelHost().*Panel::kRemove)(true);
        info_ ? (panelHost().*Panel::kShowProducer)() : panelHost().showSelectUpgrade();
    }

    void OnContrllorExitClicked() {
        engine::logDebug("OnContrllorExitClicked....");
        closeWithOpener();
    }

    void closeWithOpener() {
        info_ ? (panelHost().*Panel::kRemoveProducer)() : panelHost().removeSelectUpgradeLayer();
        (panelHost().*Panel::kRemove)(false);
    }

    const engine::Weak<TileMapSprite> building_ = tileMapSprite;
    UnitKind kind_;
    bool info_ = false;
};
