#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

class LumoBuildFigheSettlement;
struct LumoBuildFigheSettlementLoader : LumoBuildLoaderInterface<LumoBuildFigheSettlement> {};

/// The result of a battle: victory or defeat, the loot, the trophies and what was used up. It only shows; the battle
/// has been reported by then.
class LumoBuildFigheSettlement : public LumoBuilderInterface<LumoBuildFigheSettlement, LumoBuildFigheSettlementLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFigheSettlement";

    void setUp() { update(); }
    /// Fills the panel, once.
    void update();

private:
    Bindings bindings() override;

    void showWinnings();
    void showOutcome();
    void showUsedArmy();
    void OnMenuReturnClicked();
    void OnMenuSettlementClicked();

    engine::Ref<engine::BitmapLabel> percentage_, iron_, oil_, trophies_;
    engine::Ref<engine::Sprite> victory_, defeat_;
};
