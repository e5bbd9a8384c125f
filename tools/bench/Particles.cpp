/*
 * Puts looping snow and smoke effects into an empty scene, lets them fill up and then measures the
 * frames.
 */
#include "Benchmarks.h"
#include "FrameMeter.h"
#include "ParticleSystemManager.h"
#include "headless/Sandbox.h"
#include "runtime/ParticleSpace.h"
#include "scene/Director.h"

using namespace engine;

Json benchmarkParticles(Sandbox& sandbox) {
    constexpr int kSnowfalls = 10, kChimneys = 100, kFrames = 1200;
    constexpr float kSecondsToFill = 4;

    ParticleSystemManager::GetInstance()->LoadParticleSystems();
    auto* scene = make<Scene>();
    // The first 10 effects are snow and the other 100 smoke. One long update each brings them past
    // their start before any frame is timed.
    for (int i = 0; i < kSnowfalls + kChimneys; ++i)
        addLoopingEffect(scene, i < kSnowfalls ? "changjing_xue" : "tieguan", windowSize().center(), 0)
            ->update(kSecondsToFill);
    Director::showScene(scene);

    FrameMeter meter(sandbox.game());
    meter.playFrames(kFrames);
    return meter.results().set("particles", particle::ParticleSpace::GetLiveCount());
}
