#pragma once

#include "runtime/ParticleSpace.h"

namespace engine {
class Renderer;
}

namespace particle {

class GeneratorSpace;
struct GeneratorData;

/// The emitting unit of a live effect: it waits for its delay, emits for its duration, and steps what it has borne.
class Generator {
public:
    explicit Generator(GeneratorData& definition);

    void OnUpdate(float dt);
    /// The births of one step, `time` seconds after the delay.
    void Generate(float time, float dt);
    /// Drops all particles and starts a new pass.
    void Reset();
    /// Draws all particles in one batch, shifted by the given amounts.
    void OnRender(engine::Renderer& renderer, float shiftX, float shiftY);

    GeneratorData& data;
    /// One for each space of the definition.
    std::vector<ParticleSpace> spaces;
    /// Added to the position of every particle born; its effect sets it before each step.
    Vector3f offset;
    /// Seconds since the pass began.
    float age = 0;
    int emitted = 0;
    /// Particles a second.
    float rate = 0;
    float elevationOffset = 0;
    float azimuthOffset = 0;

private:
    bool AdvancePass(float dt);
    bool IsSpent() const;
    void Emit(const GeneratorSpace& shape, ParticleSpace& space, int count, float time);
    void StepParticles(ParticleSpace& space, float dt) const;
};

}  // namespace particle
