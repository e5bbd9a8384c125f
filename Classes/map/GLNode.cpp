/*
 * Draws a shade over each buildable tile that has an occupied neighbour and lets it fade out frame
 * by frame after `showRect`.
 */
#include "map/GLNode.h"

#include "data/DataManager.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

constexpr float kFadePerFrame = 0.01f;
constexpr Color kBattleShade{26, 0, 0};

}  // namespace

bool GLNode::hasBuildingNextTo(Tile tile) {
    // Looks at the eight tiles around and leaves out the tile itself, so a lone wall's own tile
    // stays unshaded while its neighbours are shaded.
    for (int m = tile.m - 1; m <= tile.m + 1; ++m)
        for (int n = tile.n - 1; n <= tile.n + 1; ++n)
            if (Tile{m, n} != tile && hub().cellAt({m, n}) > kCellFree) return true;
    return false;
}

void GLNode::draw(Renderer& renderer) {
    // Lowered before drawing, so from 0.5 the shade is first drawn at 0.49 and is gone after about
    // 50 frames.
    if (alpha_ > 0) alpha_ -= kFadePerFrame;
    if (alpha_ > 0) drawBuildPlane(renderer);
}

void GLNode::drawBuildPlane(Renderer& renderer) const {
    const GamePlace place = hub().getGamePlace();
    if (place == GamePlace::Friend || place == GamePlace::Replay) return;
    // Alpha runs from 0 to 1 here but up to 255 in the colour: 0.4 becomes 102.
    const Color shade = (place == GamePlace::Home ? kBlack : kBattleShade).withAlpha(alpha_ * 255);

    for (int m = tiles::kFirstBuildable; m < tiles::kCount; ++m) {
        for (int n = tiles::kFirstBuildable; n < tiles::kCount; ++n) {
            if (!hasBuildingNextTo({m, n})) continue;
            const Vec2 diamond[] = {tiles::pointOf({m, n}), tiles::pointOf({m + 1, n}), tiles::pointOf({m + 1, n + 1}),
                                    tiles::pointOf({m, n + 1})};
            renderer.fillPolygon(diamond, shade);
        }
    }
}
