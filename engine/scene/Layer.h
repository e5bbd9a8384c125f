#pragma once

#include "scene/Node.h"

namespace engine {

/// A node of the window's size that is placed by its lower left corner and scales about its centre.
class Layer : public Node {
public:
    Layer();
};

/// A layer filled with one colour; its alpha becomes the layer's opacity.
class ColorLayer : public Layer {
public:
    explicit ColorLayer(Color color = kClear);
    ColorLayer(Color color, Size size);

    void draw(Renderer& renderer) override;
};

/// The root of what the director shows.
class Scene : public Layer {};

}  // namespace engine
