#pragma once

#include "scene/Node.h"
#include "sprite/TileGeometry.h"

/// Shades the tiles around buildings and walls for a moment: the ground on which an attacker cannot drop troops.
class GLNode : public engine::Node {
public:
    static bool hasBuildingNextTo(Tile tile);

    void showRect() { alpha_ = kFullShade; }
    void draw(engine::Renderer& renderer) override;

private:
    static constexpr float kFullShade = 0.5f;

    void drawBuildPlane(engine::Renderer& renderer) const;

    float alpha_ = 0;
};
