#include "definition/Modifier.h"

#include "definition/EffectFields.h"
#include "math/ParticleUtil.h"
#include "runtime/Particle.h"

namespace particle {

void GenericForce::Load(InputStream& stream) { ReadFields(stream, force, strength, weightFactor); }

void GenericForce::Modify(Particle& particle, float dt) const {
    const float push = dt * strength * (particle.forceWeight * weightFactor + 1);
    particle.direction = force * push + particle.direction * particle.speed;
    particle.speed = ParticleUtil::Normalize(particle.direction);
}

void AirFriction::Load(InputStream& stream) { ReadFields(stream, coefficient, sizeFactor); }

void AirFriction::Modify(Particle& particle, float dt) const {
    particle.speed -= particle.speed * (dt * coefficient * (particle.size * sizeFactor + 1));
}

}  // namespace particle
