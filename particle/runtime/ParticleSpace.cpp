/*
 * Lends particles out of one fixed array by slot number. Fresh slots go out in order until the
 * array is used up, and after that the slot given back last goes out first.
 */
#include "runtime/ParticleSpace.h"

#include <algorithm>

namespace particle {
namespace {

Particle sourcePool[ParticleSpace::kPoolSize];
int sourceCount = 0;
/// A stack of the slots that were given back.
int16_t recyclePool[ParticleSpace::kPoolSize];
int recycleCount = 0;

}  // namespace

void ParticleSpace::Init() { sourceCount = recycleCount = 0; }

Particle* ParticleSpace::AddParticle() {
    if (sourceCount == kPoolSize && recycleCount == 0) return nullptr;
    const int slot = sourceCount < kPoolSize ? sourceCount++ : recyclePool[--recycleCount];
    Particle& particle = sourcePool[slot];
    particle.poolIndex = static_cast<int16_t>(slot);
    particle.Reset();
    return &particle;
}

// Give each particle back once: a slot stacked twice would later be lent to two owners.
void ParticleSpace::RecycleParticle(const Particle& particle) { recyclePool[recycleCount++] = particle.poolIndex; }

// With 10 slots handed out and 3 given back, 7 are live.
int ParticleSpace::GetLiveCount() { return sourceCount - recycleCount; }

ParticleSpace::ParticleSpace(int capacity) { particles.reserve(std::clamp(capacity, 0, kPoolSize)); }

void ParticleSpace::RecycleAll() {
    for (const Particle* particle : particles) RecycleParticle(*particle);
    particles.clear();
}

}  // namespace particle
