#include "definition/GeneratorBehaviour.h"

#include <cmath>

#include "definition/EffectFields.h"
#include "runtime/Generator.h"
#include "runtime/Particle.h"

namespace particle {
namespace {

// The offsets are radians, yet they wrap at 360, and a negative one changes sign. Effects may count on either.
float wrapOffset(float offset) {
    constexpr float kBound = 360;
    if (offset >= kBound) return ParticleUtil::RemFloat(offset, kBound);
    return offset < -kBound ? -ParticleUtil::RemFloat(offset, kBound) : offset;
}

Vector3f directionOf(float azimuth, float elevation) {
    const float flat = std::cos(elevation);
    Vector3f direction{std::cos(azimuth) * flat, std::sin(azimuth) * flat, std::sin(elevation)};
    ParticleUtil::Normalize(direction);
    return direction;
}

}  // namespace

void GeneratorBehaviour::Load(InputStream& stream) {
    ReadFields(stream, maxParticles, duration, delay, loop, unlimited);
    std::apply([&](auto&... list) { (list.ReadList(stream), ...); }, ListsInFileOrder());
}

void GeneratorBehaviour::SetResolution(int resolution) {
    std::apply([=](auto&... list) { (list.SetResolution(resolution), ...); }, ListsInFileOrder());
}

void GeneratorBehaviour::OnUpdate(Generator& generator, float time, float dt) const {
    ListSampler sample(time);
    generator.rate = sample(emissionRate);
    generator.azimuthOffset = wrapOffset(generator.azimuthOffset + dt * sample(azimuthRate));
    generator.elevationOffset = wrapOffset(generator.elevationOffset + dt * sample(elevationRate));
}

// The order of the lookups matters: see `ListSampler`.
void GeneratorBehaviour::InitParticle(const Generator& generator, Particle& particle, float time) const {
    ListSampler sample(time);
    const float emissionAzimuth = sample(azimuth) + generator.azimuthOffset;
    const float emissionElevation = sample(elevation) + generator.elevationOffset;
    if (particle.direction == Vector3f{}) particle.direction = directionOf(emissionAzimuth, emissionElevation);

    particle.age = 0;
    particle.speed = particle.initialSpeed = sample(speed);
    particle.life = sample(life);
    particle.alpha = particle.initialAlpha = sample(alpha);
    particle.colour = particle.initialColour = sample(colour);
    particle.forceWeight = sample(forceWeight);
    particle.spin = sample(spin);
    particle.angle = particle.initialAngle = sample(angle);
    particle.size = particle.initialSize = sample(size);
    particle.extra = sample(extra);
    particle.azimuth = sample(azimuth);
    particle.elevation = sample(elevation);
    particle.azimuthRate = sample(azimuthRate);
    particle.elevationRate = sample(elevationRate);
    particle.scaleY = particle.initialScaleY = sample(scaleY);
    particle.scaleX = particle.initialScaleX = sample(scaleX);
    particle.textureScaleV = sample(textureScaleV);
    particle.textureScaleU = sample(textureScaleU);
}

}  // namespace particle
