#pragma once

#include "building/UnitWindow.h"

/// The picker of the selected laboratory: every troop and spell that the town can produce, with its level and the price
/// of the next, or the reason why it cannot be researched now. It is filled once; choosing a kind hides it behind that
/// kind's card, which takes the payment.
class BuildSelectUpgrade : public UnitWindow {
public:
    bool init();

private:
    /// In rows of five from the height `top` downwards; beyond the `offered` kinds come empty slots.
    void addFamily(const UnitFamily& family, int offered, float top);
    void addOffer(UnitKind kind, engine::Vec2 at);
    /// Empty for a kind that can be researched.
    std::string obstacleTo(const UnitKind& kind) const;

    void choose(int index) override { showNextLvInfo(index); }
    void showNextLvInfo(int index);
    void closedLayer() override;
};
