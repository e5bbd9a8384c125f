/*
 * Runs one effect from a shared definition. Init() builds the generators; update() then collects
 * frame time and spends it in fixed steps. Step() advances the cycle first and the generators
 * after it, and EndCycle() either begins another round or clears m_cycle.playing. Once that flag
 * is clear, stepping and drawing stop and update() calls Finish() to take the node down.
 */
#include "ParticleSystem.h"

#include <algorithm>

#include "ParticleSystemManager.h"
#include "definition/ParticleSystemData.h"
#include "render/Renderer.h"
#include "runtime/Generator.h"
#include "storage/Files.h"

using namespace engine;
using namespace particle;

namespace {
constexpr float kStep = 1.0f / kStepsPerSecond;
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Init(const std::string& name) {
    DestroyGenerators();
    m_definition = ParticleSystemManager::GetInstance()->FindDefinition(name);
    if (!m_definition) {
        Files::reportMissing("effect", name);
        return;
    }
    m_name = m_definition->name;
    m_reservedValue = m_definition->reservedValue;
    m_origin = m_definition->origin;
    m_loop = m_definition->loop;
    m_cycle.cycleLength = 0;
    m_generators.reserve(m_definition->generators.size());
    for (GeneratorData& data : m_definition->generators) {
        m_generators.emplace_back(data);
        // The longest generator sets the cycle: lengths of 1 and 3 seconds give 3.
        m_cycle.cycleLength = std::max(m_cycle.cycleLength, data.GetCycleLength());
    }
}

void ParticleSystem::Reset(const std::string& name) {
    m_cycle = {};
    m_listener = nullptr;
    m_reservedValue = 1;
    m_origin = {};
    Init(name);
}

void ParticleSystem::ReBroadcast() {
    // A time of 0 also makes the next update() announce a start to the listener again.
    m_cycle.cycleTime = 0;
    RestartSinglePasses();
}

void ParticleSystem::DestroyGenerators() { m_generators.clear(); }

void ParticleSystem::update(float dt) {
    if (m_cycle.cycleTime == 0 && m_listener) m_listener->OnParticleStart();
    m_cycle.stepTime += dt;
    // A frame of 0.05 seconds makes one step of 1/30 and leaves about 0.017 for the next frame.
    // Testing the flag each time drops the remaining steps once the effect has ended.
    while (m_cycle.playing && m_cycle.stepTime >= kStep) {
        m_cycle.stepTime -= kStep;
        Step();
    }
    if (!m_cycle.playing) Finish();
}

void ParticleSystem::Step() {
    m_cycle.cycleTime += kStep;
    if (m_cycle.cycleTime > m_cycle.cycleLength) EndCycle();
    if (!m_cycle.playing) return;
    const Vector3f emitter{m_emitterOffset.x * m_emitterScale.x, m_emitterOffset.y * m_emitterScale.y, 0};
    for (Generator& generator : m_generators) {
        generator.offset = generator.data.worldSpace ? emitter : Vector3f{};
        generator.OnUpdate(kStep);
    }
}

void ParticleSystem::EndCycle() {
    // For a looping effect with 3 loops left, the count goes to 2, 1 and 0, and the third cycle is
    // the last. A count of 0 stays there.
    if (m_cycle.loopsLeft != 0) --m_cycle.loopsLeft;
    if (m_loop && m_cycle.loopsLeft != 0) {
        m_cycle.cycleTime = ParticleUtil::RemFloat(m_cycle.cycleTime, m_cycle.cycleLength);
        RestartSinglePasses();
        return;
    }
    if (m_listener) m_listener->OnParticleEnd(this);
    m_cycle.playing = false;
}

void ParticleSystem::RestartSinglePasses() {
    for (Generator& generator : m_generators)
        if (!generator.data.behaviour.loop) generator.Reset();
}

void ParticleSystem::Finish() {
    DestroyGenerators();
    // The callback still finds the node in its parent. Leaving comes last, since the parent may
    // hold the last reference.
    m_onEnd(this);
    unscheduleAll();
    removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer) {
    if (!m_cycle.playing) return;
    const Transform own = renderer.transform();
    // Generators in world space are drawn without this, as Step() has already handed them the
    // offset; using both would apply it twice.
    const Transform emitter =
        Transform::translation(m_emitterOffset) * Transform::scaling(m_emitterScale.x, m_emitterScale.y);
    for (Generator& generator : m_generators) {
        // In an effect, y grows downwards.
        renderer.setTransform((generator.data.worldSpace ? own : own * emitter) * Transform::scaling(1, -1));
        generator.OnRender(renderer, -m_origin.x, -m_origin.y);
    }
    renderer.setTransform(own);
}
