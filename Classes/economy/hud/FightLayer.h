#pragma once

#include "scene/Layer.h"

struct struct_TrainingSomeType;

/// The row of cards along the bottom of the battle HUD: troops, then spells, then the clan's troops. It only tells the
/// hub which card is selected; the map does the dropping. A card's tag is its index.
class FightLayer : public engine::Layer {
public:
    static FightLayer* create() { return engine::create<FightLayer>(); }
    bool init();
    void removeLisitens() {}
    /// Shows what is left on the selected card.
    void updateDate();

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

private:
    int cardCount() const;
    void addSlot(int index);
    /// -1 when there is none.
    int cardAt(engine::Vec2 onScreen) const;
    void select(int index);
    void showFrame(int index, bool shown);

    engine::Rect stripRect_;
    float flingSpeed_ = 0;
    float minPositionX_ = 0;
    int selectedIndex_ = 0;
    bool isDragging_ = false;
    bool hasClanArmy_ = false;
    bool isScrollable_ = false;
};
