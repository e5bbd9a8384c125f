#pragma once

#include "math/Vectors.h"
#include "render/Renderer.h"

// Where effects meet the renderer.
namespace particle {

/// The blend state for a pair of OpenGL factors. Under ordinary blending the destination's alpha adds up.
engine::Blend BlendFunc(int source, int destination);

/// Draws quads with one texture. The wrap modes stay on the texture, which other effects may share.
void GLDrawArrays(engine::Renderer& renderer, engine::Texture* texture, std::span<const engine::Vertex> vertices,
                  engine::Blend blend, bool repeatU, bool repeatV);

/// Moves the corners of a quad from the renderer's current space into the window's.
void GLTransform(const engine::Renderer& renderer, std::span<Vector3f, 4> points);

}  // namespace particle
