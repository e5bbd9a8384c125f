#pragma once

#include "widgets/TableView.h"

enum class ShopTab;

/// The row of a shop tab's items, each on a card with its terms and a button to buy it. A card is made anew whenever
/// it scrolls into view. Buying closes the shop: a building goes to the map to be placed, anything else is paid at
/// once.
class ShopScrollLayer : public engine::Layer, private engine::TableView::Source {
public:
    static ShopScrollLayer* create() { return engine::make<ShopScrollLayer>(); }

    void setShopScrollLayer(ShopTab tab);

private:
    void showScrollLayer();
    int cellCount(engine::TableView&) override;
    engine::TableCell* cellAt(engine::TableView&, int row) override;

    void buymenuSelector(int row);
    void infomenuSelector(int row);

    ShopTab tab_{};
};
