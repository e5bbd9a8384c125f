/*
 * Marks or frees the half-tile cells that a building blocks.
 */
#include "ai/AiGrid.h"

#include "sprite/TileMapSprite.h"

void AiGrid::fill(const TileMapSprite& building, TileMapSprite* occupant) {
    const SpriteModel& model = *building.getSpriteModel();
    const Tile corner = model.builder_clacMN();
    // A width of 3 tiles with a collision width of 2 gives a margin of 1 and a side of 4, centred
    // in 6 cells.
    const int margin = model.builder_queryTileWidth() - model.builder_collisionWidth();
    const int side = 2 * model.builder_collisionWidth();
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const stCPoint cell{2 * corner.m + margin + row, 2 * corner.n + margin + column};
            if (contains(cell)) cells_[indexOf(cell)] = occupant;
        }
    }
}
