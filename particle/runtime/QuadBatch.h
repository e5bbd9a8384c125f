#pragma once

#include "math/Vectors.h"
#include "render/Renderer.h"

namespace particle {

struct GeneratorData;
struct Particle;

/// Turns one generator's particles into quads. All batches fill the same array, so only one may be in use at a
/// time.
class QuadBatch {
public:
    static constexpr int kMaxQuads = 1000;
    static constexpr int kVerticesPerQuad = 4;

    QuadBatch(const GeneratorData& data, Vector2f shift);

    /// Adds the particle unless it is invisible or the batch is full. This also wraps or holds its frame counter.
    void Add(Particle& particle);
    /// The quads so far, four corners each. They may be changed in place before they are drawn.
    std::span<engine::Vertex> GetVertices() const;

private:
    void LimitFrameCounter(Particle& particle) const;
    Vector2f CellCentre(const Particle& particle) const;
    float DrawnAngle(const Particle& particle) const;

    const GeneratorData& m_data;
    const Vector2f m_shift;
    const Vector2f m_cell;  ///< One frame of the grid, in texture coordinates.
    const int m_limit;
    /// The steps that the frame grid takes to run through once.
    const int64_t m_frameTicks;
    /// Whether each particle turns its texture by its own age; otherwise `m_cellCorners` serve them all.
    const bool m_textureSpins;
    Vector2f m_cellCorners[kVerticesPerQuad];
    int m_count = 0;
};

}  // namespace particle
