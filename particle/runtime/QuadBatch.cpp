#include "runtime/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "definition/GeneratorData.h"
#include "runtime/Particle.h"

namespace particle {
namespace {

constexpr float kUnitsPerSize = 32;
/// The corners of a quad in the order they are stored: each side of its centre along x and along y.
constexpr Vector2f kCornerSides[QuadBatch::kVerticesPerQuad] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

engine::Vertex vertices[QuadBatch::kMaxQuads * QuadBatch::kVerticesPerQuad];

int toByte(float channel) { return channel > 0 ? static_cast<int>(std::min(channel, 1.0f) * 255 + 0.5f) : 0; }

engine::Color colourOf(const Particle& particle) {
    const auto [red, green, blue] = particle.colour;
    return {toByte(red), toByte(green), toByte(blue), toByte(particle.alpha)};
}

/// The cell's corners around its centre, turned by `angle`.
void turnCell(Vector2f cell, float angle, Vector2f (&corners)[QuadBatch::kVerticesPerQuad]) {
    const ParticleUtil::Rotation turn(angle);
    for (int i = 0; i < QuadBatch::kVerticesPerQuad; ++i)
        corners[i] = turn(kCornerSides[i].x * cell.x / 2, kCornerSides[i].y * cell.y / 2);
}

}  // namespace

QuadBatch::QuadBatch(const GeneratorData& data, Vector2f shift)
    : m_data(data),
      m_shift(shift),
      m_cell{1.0f / data.render.columns, 1.0f / data.render.rows},
      m_limit(std::min<int>(data.behaviour.maxParticles, kMaxQuads)),
      m_frameTicks(int64_t{data.render.columns} * data.render.rows * data.render.ticksPerFrame),
      m_textureSpins(data.render.uvSpin != 0) {
    // Most textures do not spin: then every particle turns its cell alike, and once is enough.
    if (!m_textureSpins) turnCell(m_cell, data.render.uvAngle, m_cellCorners);
}

void QuadBatch::Add(Particle& particle) {
    if (particle.alpha == 0) return;
    LimitFrameCounter(particle);
    if (m_count >= m_limit) return;

    const ParticleRender& render = m_data.render;
    const float half = particle.size * 0.5f;
    const Vector2f reach{half * (kUnitsPerSize * particle.scaleX), half * (kUnitsPerSize * particle.scaleY)};
    const Vector2f centre{m_shift.x + particle.position.x, m_shift.y + particle.position.y};
    const Vector2f cellCentre = CellCentre(particle);
    const Vector2f zoom{1 / particle.textureScaleU, 1 / particle.textureScaleV};
    const engine::Color colour = m_data.noColour ? engine::kWhite : colourOf(particle);
    if (m_textureSpins) turnCell(m_cell, particle.age * render.uvSpin + render.uvAngle, m_cellCorners);

    // The quad's half-widths along its own two axes; a corner lies a side of each away from the centre.
    Vector2f alongX{reach.x, 0}, alongY{0, reach.y};
    if (const float angle = DrawnAngle(particle); angle != 0) {
        // A particle that does not spin keeps its angle from frame to frame, and one that does keeps it between steps.
        if (angle != particle.drawnAngle) {
            particle.drawnAngle = angle;
            particle.drawnTurn = ParticleUtil::Rotation(angle);
        }
        alongX = particle.drawnTurn(reach.x, 0);
        alongY = particle.drawnTurn(0, reach.y);
    }

    engine::Vertex* quad = vertices + kVerticesPerQuad * m_count++;
    for (int i = 0; i < kVerticesPerQuad; ++i) {
        const auto [sideX, sideY] = kCornerSides[i];
        const Vector2f uv = m_cellCorners[i];
        quad[i] = {{centre.x + (sideX * alongX.x + sideY * alongY.x), centre.y + (sideX * alongX.y + sideY * alongY.y)},
                   (uv.x + cellCentre.x) * zoom.x + render.scrollU,
                   (uv.y + cellCentre.y) * zoom.y + render.scrollV,
                   colour};
    }
}

std::span<engine::Vertex> QuadBatch::GetVertices() const {
    return {vertices, static_cast<size_t>(kVerticesPerQuad * m_count)};
}

void QuadBatch::LimitFrameCounter(Particle& particle) const {
    if (particle.frameCounter < m_frameTicks) return;
    if (m_frameTicks == 1)
        particle.frameCounter = 0;  // Looped or held alike, and without a division for each particle.
    else
        particle.frameCounter =
            static_cast<int>(m_data.render.loopFrames ? particle.frameCounter % m_frameTicks : m_frameTicks - 1);
}

Vector2f QuadBatch::CellCentre(const Particle& particle) const {
    const ParticleRender& render = m_data.render;
    if (render.columns == 1 && render.rows == 1) return {0.5f * m_cell.x, 0.5f * m_cell.y};
    const int frame = particle.frameCounter / render.ticksPerFrame;
    const int column = frame % render.columns, row = frame / render.columns;
    return {(static_cast<float>(column) + 0.5f) * m_cell.x, (static_cast<float>(row) + 0.5f) * m_cell.y};
}

float QuadBatch::DrawnAngle(const Particle& particle) const {
    if (!m_data.particleBehaviour.alignToDirection) return particle.angle;
    return particle.angle + std::atan2(particle.direction.y, particle.direction.x);
}

}  // namespace particle
