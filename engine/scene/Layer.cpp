/*
 * Sizes layers to the window and draws a colour layer as a single untextured quad over its box.
 */
#include "scene/Layer.h"

#include "render/Renderer.h"
#include "scene/Director.h"

namespace engine {

Layer::Layer() {
    setSize(windowSize());
    setAnchor({0.5f, 0.5f});
    setPlacedByCorner(true);
}

ColorLayer::ColorLayer(Color color) : ColorLayer(color, windowSize()) {}

ColorLayer::ColorLayer(Color color, Size size) {
    setSize(size);
    // setColor keeps the old alpha, so setOpacity has to bring the new one.
    setColor(color);
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer) {
    if (opacity() > 0) renderer.drawQuad(nullptr, {{}, size()}, {}, drawColor());
}

}  // namespace engine
