/*
 * Carries an effect's drawing over to the renderer: a factor pair becomes a blend state, quads go
 * out under one texture, and corners are taken through the current transform.
 */
#include "runtime/ParticleGL.h"

#include "render/Texture.h"

namespace particle {

engine::Blend BlendFunc(int source, int destination) {
    constexpr unsigned kOne = 1, kSourceAlpha = 770, kOneMinusSourceAlpha = 771;
    const auto from = static_cast<unsigned>(source), onto = static_cast<unsigned>(destination);
    if (from == kSourceAlpha && onto == kOneMinusSourceAlpha) return {from, onto, kOne, kOne};
    // Any other pair serves colour and alpha alike: 770 with 1 gives {770, 1, 770, 1}.
    return {from, onto, from, onto};
}

void GLDrawArrays(engine::Renderer& renderer, engine::Texture* texture, std::span<const engine::Vertex> vertices,
                  engine::Blend blend, bool repeatU, bool repeatV) {
    if (!texture || vertices.empty()) return;
    // Set at each draw, as an earlier one may have left other modes on the texture.
    texture->setRepeat(repeatU, repeatV);
    renderer.drawQuads(texture, vertices, blend);
}

void GLTransform(const engine::Renderer& renderer, std::span<Vector3f, 4> points) {
    for (Vector3f& point : points) {
        const engine::Vec2 moved = renderer.transform().apply(engine::Vec2(point.x, point.y));
        point = {moved.x, moved.y, point.z};
    }
}

}  // namespace particle
