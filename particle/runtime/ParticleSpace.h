#pragma once

#include <vector>

#include "runtime/Particle.h"

namespace particle {

/// The live particles that one space of one generator has borne. They are borrowed from a pool that all effects share.
class ParticleSpace {
public:
    static constexpr int kPoolSize = 2000;

    /// Empties the pool. No particle may be live.
    static void Init();
    /// Null when all are in use.
    static Particle* AddParticle();
    static void RecycleParticle(const Particle& particle);
    static int GetLiveCount();

    explicit ParticleSpace(int capacity);
    ParticleSpace(ParticleSpace&&) = default;
    ~ParticleSpace() { RecycleAll(); }

    void RecycleAll();

    /// Particles owed but not yet born.
    float carry = 0;
    /// How far a moving birth place has come, in seconds.
    float pathTime = 0;
    /// Oldest first.
    std::vector<Particle*> particles;
};

}  // namespace particle
