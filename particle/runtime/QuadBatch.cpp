#include "runtime/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "definition/GeneratorData.h"
#include "runtime/Particle.h"

namespace particle {
namespace {

constexpr float kUnitsPerSize = 32;

engine::Vertex vertices[QuadBatch::kMaxQuads * QuadBatch::kVerticesPerQuad];

int toByte(float channel) { return channel > 0 ? static_cast<int>(std::min(channel, 1.0f) * 255 + 0.5f) : 0; }

engine::Color colourOf(const Particle& particle) {
    const auto [red, green, blue] = particle.colour;
    return {toByte(red), toByte(green), toByte(blue), toByte(particle.alpha)};
}

}  // namespace

QuadBatch::QuadBatch(const GeneratorData& data, Vector2f shift)
    : m_data(data),
      m_shift(shift),
      m_cell{1.0f / data.render.columns, 1.0f / data.render.rows},
      m_limit(std::min<int>(data.behaviour.maxParticles, kMaxQuads)) {}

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
    const ParticleUtil::Rotation turn(DrawnAngle(particle));
    const ParticleUtil::Rotation turnTexture(particle.age * render.uvSpin + render.uvAngle);
    const engine::Color colour = m_data.noColour ? engine::kWhite : colourOf(particle);

    const auto corner = [&](float sideX, float sideY) {
        const Vector2f offset = turn(sideX * reach.x, sideY * reach.y);
        const Vector2f uv = turnTexture(sideX * m_cell.x / 2, sideY * m_cell.y / 2);
        return engine::Vertex{{centre.x + offset.x, centre.y + offset.y},
                              (uv.x + cellCentre.x) * zoom.x + render.scrollU,
                              (uv.y + cellCentre.y) * zoom.y + render.scrollV,
                              colour};
    };
    engine::Vertex* quad = vertices + kVerticesPerQuad * m_count++;
    quad[0] = corner(-1, -1);
    quad[1] = corner(1, -1);
    quad[2] = corner(1, 1);
    quad[3] = corner(-1, 1);
}

std::span<const engine::Vertex> QuadBatch::GetVertices() const {
    return {vertices, static_cast<size_t>(kVerticesPerQuad * m_count)};
}

void QuadBatch::LimitFrameCounter(Particle& particle) const {
    const ParticleRender& render = m_data.render;
    const int64_t ticks = int64_t{render.columns} * render.rows * render.ticksPerFrame;
    if (particle.frameCounter >= ticks)
        particle.frameCounter = static_cast<int>(render.loopFrames ? particle.frameCounter % ticks : ticks - 1);
}

Vector2f QuadBatch::CellCentre(const Particle& particle) const {
    const int frame = particle.frameCounter / m_data.render.ticksPerFrame;
    const int column = frame % m_data.render.columns, row = frame / m_data.render.columns;
    return {(static_cast<float>(column) + 0.5f) * m_cell.x, (static_cast<float>(row) + 0.5f) * m_cell.y};
}

float QuadBatch::DrawnAngle(const Particle& particle) const {
    if (!m_data.particleBehaviour.alignToDirection) return particle.angle;
    return particle.angle + std::atan2(particle.direction.y, particle.direction.x);
}

}  // namespace particle
