#pragma once

#include "building/ProductionPanel.h"

/// The panel of the selected spell factory. A tap buys one spell; the factory holds as many, made or queued, as its
/// level. The made ones stand in a row of cells below the icons.
class BuildSpecialHouse : public ProductionPanel {
public:
    BuildSpecialHouse() : ProductionPanel(kDesign) {}
    bool init();

private:
    static const Design kDesign;

    const Queue& queue() const override;
    float timeToFinish() const override;
    Load load() const override;
    bool hasRoomFor(const UnitKind&, const Load& load) const override { return load.total() < load.capacity; }
    /// Asks first.
    void cancel(const std::string& id) override;
    void openInfo(int index) override;

    void trainingCompleted() override { upDateSpecialLayer(); }
    void upDateSpecialLayer();

    void choose(int index) override { trainArmyIndex(index); }
    void trainArmyIndex(int index);
};
