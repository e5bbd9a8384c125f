#pragma once

#include "widgets/TableView.h"

class TileMapSprite;

/// The strip of pictures in the building popup: the troops in the camps or the clan fort, the spells in stock, or the
/// buildings that the main base's next level adds. It only shows.
class scrollLayer : public engine::Layer, private engine::TableView::Source {
public:
    /// The popup keeps the building alive.
    scrollLayer(const TileMapSprite& building, engine::Size panelSize);

private:
    int cellCount(engine::TableView&) override;
    engine::TableCell* cellAt(engine::TableView&, int index) override;

    const TileMapSprite& building_;
};
