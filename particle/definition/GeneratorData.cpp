#include "definition/GeneratorData.h"

#include "definition/EffectFields.h"

namespace particle {
namespace {

std::unique_ptr<GeneratorSpace> makeSpace(int kind) {
    switch (kind) {
        case GeneratorSpace::kPoint: return std::make_unique<PointGeneratorSpace>();
        case GeneratorSpace::kLine: return std::make_unique<LineGeneratorSpace>();
        case GeneratorSpace::kRect: return std::make_unique<RectGeneratorSpace>();
        case GeneratorSpace::kCircle: return std::make_unique<CircleGeneratorSpace>();
        case GeneratorSpace::kPath: return std::make_unique<PathGeneratorSpace>();
        default: return nullptr;
    }
}

std::unique_ptr<Modifier> makeModifier(int kind) {
    switch (kind) {
        case Modifier::kGenericForce: return std::make_unique<GenericForce>();
        case Modifier::kAirFriction: return std::make_unique<AirFriction>();
        default: return nullptr;
    }
}

}  // namespace

void GeneratorData::Load(InputStream& stream) {
    ReadFields(stream, name, worldSpace);
    ReadCounted(stream, [&] { LoadSpace(stream); });
    behaviour.Load(stream);
    particleBehaviour.Load(stream);
    render.Load(stream);
    ReadCounted(stream, [&] { LoadModifier(stream); });

    behaviour.SetResolution(kStepsPerSecond);
    particleBehaviour.SetResolution(kStepsPerSecond);
    noColour = behaviour.colour.IsPlain(kWhite) && particleBehaviour.colour.IsPlain(kWhite);
}

void GeneratorData::LoadSpace(InputStream& stream) {
    auto space = makeSpace(stream.ReadByte());
    if (!space) return;
    space->LoadSpace(stream);
    // The behaviour is read later, so every `cycleScale` counts in its default duration of 2 seconds.
    space->InitGeneratorSpace(behaviour);
    spaces.push_back(std::move(space));
}

void GeneratorData::LoadModifier(InputStream& stream) {
    auto modifier = makeModifier(stream.ReadByte());
    if (!modifier) return;
    modifier->Load(stream);
    modifiers.push_back(std::move(modifier));
}

}  // namespace particle
