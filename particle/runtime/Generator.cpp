/*
 * Runs one emitter of an effect and draws what it has emitted. `OnUpdate` moves the clock, lets
 * the behaviour act and emits while the pass is active, then steps the particles of every space,
 * so those already born live on after the pass ends. Each space carries its fraction of a birth
 * from step to step.
 */
#include "runtime/Generator.h"

#include <cmath>
#include <ranges>

#include "ParticleSystemManager.h"
#include "definition/GeneratorData.h"
#include "runtime/ParticleGL.h"
#include "runtime/QuadBatch.h"

namespace particle {

Generator::Generator(GeneratorData& definition) : data(definition) {
    spaces.reserve(data.spaces.size());
    while (spaces.size() < data.spaces.size()) spaces.emplace_back(data.behaviour.maxParticles);
}

void Generator::OnUpdate(float dt) {
    if (AdvancePass(dt)) {
        const float time = age - data.behaviour.delay;
        data.behaviour.OnUpdate(*this, time, dt);
        Generate(time, dt);
    }
    // This includes the particles born just above, which get their first step in the same update.
    for (ParticleSpace& space : spaces) StepParticles(space, dt);
}

/// True while the pass emits. A looping pass resumes just after its delay.
bool Generator::AdvancePass(float dt) {
    const GeneratorBehaviour& behaviour = data.behaviour;
    age += dt;
    if (age < behaviour.delay) return false;
    const float end = behaviour.delay + behaviour.duration;
    if (age <= end) return true;
    // With a delay of 1 and a duration of 2, an age of 3.1 becomes the remainder of 4.1 by 3,
    // which is 1.1.
    if (behaviour.loop) age = ParticleUtil::RemFloat(age + behaviour.delay, end);
    return behaviour.loop;
}

bool Generator::IsSpent() const { return !data.behaviour.unlimited && emitted > data.behaviour.maxParticles; }

void Generator::Generate(float time, float dt) {
    if (IsSpent()) return;
    for (size_t i = 0; i < spaces.size(); ++i) {
        const GeneratorSpace& shape = *data.spaces[i];
        ParticleSpace& space = spaces[i];
        space.pathTime += dt;
        // At a rate of 30, a weight of 1 and steps of 1/60 second this adds 0.5, so a particle is
        // due every second step.
        space.carry += dt * rate * shape.rateWeight;
        if (space.carry < 1) continue;
        Emit(shape, space, ParticleUtil::Truncate(space.carry), time);
        space.carry -= std::trunc(space.carry);  // Those that found no room are not owed any more.
    }
}

void Generator::Emit(const GeneratorSpace& shape, ParticleSpace& space, int count, float time) {
    // The limit here is on the living particles of one space, while `emitted` counts births in all
    // spaces until `Reset`.
    for (; count > 0 && std::ssize(space.particles) < data.behaviour.maxParticles; --count) {
        Particle* particle = ParticleSpace::AddParticle();
        if (!particle) return;
        space.particles.push_back(particle);
        // Holding at the largest value keeps an unlimited generator from overflowing the count.
        if (emitted < INT32_MAX) ++emitted;
        shape.InitParticle(*particle, space);
        // The offset comes between the two initialisers, so the behaviour receives the shifted
        // position.
        particle->position = particle->position + offset;
        data.behaviour.InitParticle(*this, *particle, time);
        if (IsSpent()) return;
    }
}

void Generator::StepParticles(ParticleSpace& space, float dt) const {
    data.particleBehaviour.OnUpdate(space.particles);
    // Compacts the list in place and in order; `kept` cannot overtake the particle being read.
    size_t kept = 0;
    for (Particle* particle : space.particles) {
        for (const auto& modifier : data.modifiers) modifier->Modify(*particle, dt);
        particle->OnUpdate(dt);
        // Without `removeDead`, particles whose life is below 0 stay in the list and go on being
        // stepped.
        if (particle->life < 0 && data.particleBehaviour.removeDead)
            ParticleSpace::RecycleParticle(*particle);
        else
            space.particles[kept++] = particle;
    }
    space.particles.resize(kept);
}

void Generator::OnRender(engine::Renderer& renderer, float shiftX, float shiftY) {
    ParticleRender& render = data.render;
    render.scrollU += render.scrollSpeedU;
    render.scrollV += render.scrollSpeedV;
    ParticleSystemManager& manager = *ParticleSystemManager::GetInstance();
    engine::Texture* texture = manager.GetImage(render.imagePath);
    if (!texture) return;

    QuadBatch batch(data, {shiftX, shiftY});
    for (ParticleSpace& space : spaces | std::views::take(QuadBatch::kMaxQuads))
        for (Particle* particle : space.particles) batch.Add(*particle);
    const engine::Blend blend = BlendFunc(render.srcBlend, render.dstBlend);
    // A repeating texture, or a batch the atlas turns down, is drawn from the picture's own
    // texture instead.
    if (!render.repeatU && !render.repeatV && manager.GetAtlas().Draw(renderer, texture, batch.GetVertices(), blend))
        return;
    GLDrawArrays(renderer, texture, batch.GetVertices(), blend, render.repeatU, render.repeatV);
}

void Generator::Reset() {
    for (ParticleSpace& space : spaces) {
        space.RecycleAll();
        space.pathTime = 0;
    }
    emitted = 0;
    age = rate = elevationOffset = azimuthOffset = 0;
}

}  // namespace particle
