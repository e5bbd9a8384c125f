#include "definition/GeneratorSpace.h"

#include <algorithm>
#include <cmath>

#include "definition/EffectFields.h"
#include "definition/GeneratorBehaviour.h"
#include "runtime/ParticleSpace.h"

namespace particle {

using namespace ParticleUtil;

namespace {

constexpr float kFullTurn = 6.2831855f;

/// A whole number below `extent`.
float randomOffset(float extent) { return static_cast<float>(RandIndex(Truncate(extent))); }

}  // namespace

void GeneratorSpace::LoadSpace(InputStream& stream) {
    ReadFields(stream, rateWeight, position);
    if (kind != kPoint) ReadFields(stream, cycleScale, pathMode, phase, reverse, directionMode);
}

void GeneratorSpace::InitParticle(Particle& particle, ParticleSpace& space) const {
    particle.position = BirthPlace(space.pathTime);
    particle.direction = {};
    if (directionMode == kToCentre) particle.direction = centre - particle.position;
    if (directionMode == kFromCentre) particle.direction = particle.position - centre;
    Normalize(particle.direction);
}

Vector3f GeneratorSpace::BirthPlace(float& pathTime) const {
    if (pathMode == kInside) return SpotInside();
    if (outline.samples.empty()) return position;
    switch (pathMode) {
        case kAnywhereOnOutline: return outline.samples[RandIndex(static_cast<int>(outline.samples.size()))];
        case kForward: return outline.GetValueAt(ForwardTime(pathTime));
        case kBackAndForth: return outline.GetValueAt(BackAndForthTime(pathTime));
        default: return position;
    }
}

float GeneratorSpace::ForwardTime(float& pathTime) const {
    const float pass = outline.end;
    pathTime = RemFloat(pathTime, pass);
    const float shift = pass + pass * phase;
    return RemFloat(reverse ? shift - pathTime : pathTime + shift, pass);
}

float GeneratorSpace::BackAndForthTime(float& pathTime) const {
    const float pass = outline.end;
    const float roundTrip = 2 * pass;
    pathTime = RemFloat(pathTime, roundTrip);
    const float time = RemFloat(pathTime + ((reverse ? 3 * pass : roundTrip) + pass * phase), roundTrip);
    return time > pass ? roundTrip - time : time;
}

void LineGeneratorSpace::LoadSpace(InputStream& stream) {
    GeneratorSpace::LoadSpace(stream);
    ReadFields(stream, end);
}

void LineGeneratorSpace::InitGeneratorSpace(const GeneratorBehaviour& behaviour) {
    outline.CreateArray({{0, position}, {behaviour.duration * cycleScale, end}});
}

void RectGeneratorSpace::LoadSpace(InputStream& stream) {
    GeneratorSpace::LoadSpace(stream);
    ReadFields(stream, width, height);
}

void RectGeneratorSpace::InitGeneratorSpace(const GeneratorBehaviour& behaviour) {
    centre = {position.x + width / 2, position.y + height / 2, 0};
    if (pathMode > kBackAndForth) return;

    const float pass = behaviour.duration * cycleScale;
    const float perimeter = 2 * (height + width);
    outline.CreateArray({{0, position},
                         {pass * height / perimeter, position + Vector3f{0, height}},
                         {pass / 2, position + Vector3f{width, height}},
                         {pass * (2 * height + width) / perimeter, position + Vector3f{width, 0}},
                         {pass, position}});
}

Vector3f RectGeneratorSpace::SpotInside() const {
    return {position.x + randomOffset(width), position.y + randomOffset(height), 0};
}

void CircleGeneratorSpace::LoadSpace(InputStream& stream) {
    GeneratorSpace::LoadSpace(stream);
    ReadFields(stream, radiusX, radiusY);
}

void CircleGeneratorSpace::InitGeneratorSpace(const GeneratorBehaviour& behaviour) {
    centre = position;
    if (pathMode == kAnywhereOnOutline) {
        const int count = 2 * (std::clamp(Truncate(std::max(radiusX, radiusY)), -1, kMaxSamples / 2) + 1);
        SampleOutline(count, count);
    } else if (pathMode == kForward || pathMode == kBackAndForth) {
        outline.end = behaviour.duration * cycleScale;
        const int steps = std::min(Truncate(outline.end * kStepsPerSecond), kMaxSamples);
        SampleOutline(steps + 1, std::max(steps, 1));
    }
}

void CircleGeneratorSpace::SampleOutline(int sampleCount, int samplesPerTurn) {
    const float step = kFullTurn / static_cast<float>(samplesPerTurn);
    for (int i = 0; i < sampleCount; ++i)
        outline.samples.push_back(PointAt(static_cast<float>(i) * step, radiusX, radiusY));
}

Vector3f CircleGeneratorSpace::SpotInside() const {
    const float reachX = randomOffset(radiusX);
    const float reachY = randomOffset(radiusY);
    return PointAt(RandFloat(kFullTurn), reachX, reachY);
}

Vector3f CircleGeneratorSpace::PointAt(float angle, float reachX, float reachY) const {
    return {position.x + reachX * std::cos(angle), position.y + reachY * std::sin(angle), 0};
}

void PathGeneratorSpace::LoadSpace(InputStream& stream) {
    GeneratorSpace::LoadSpace(stream);
    ReadCounted(stream, [&] { ReadField(stream, outline.samples.emplace_back()); });
    outline.end = static_cast<float>(outline.samples.size() / kStepsPerSecond);  // Whole seconds only.
}

}  // namespace particle
