#pragma once

#include "scene/Layer.h"

namespace zorn {

/// A debugging aid: outlines the attack rectangle of its parent clip sprite in red and the collision rectangle in
/// green.
class ZornLayerWithRect : public engine::Layer {
public:
    static ZornLayerWithRect* create() { return engine::create<ZornLayerWithRect>(); }

    void draw(engine::Renderer& renderer) override;
};

}  // namespace zorn
