#include "definition/ParticleBehaviour.h"

#include "definition/EffectFields.h"
#include "runtime/Particle.h"

namespace particle {

void ParticleBehaviour::Load(InputStream& stream) {
    ReadFields(stream, removeDead, lifeSpan, alignToDirection);
    std::apply([&](auto&... list) { (list.ReadList(stream), ...); }, ListsInFileOrder());
}

void ParticleBehaviour::SetResolution(int resolution) {
    std::apply([=](auto&... list) { (list.SetResolution(resolution), ...); }, ListsInFileOrder());
}

void ParticleBehaviour::OnUpdate(std::span<Particle* const> particles) const {
    for (Particle* particle : particles) particle->OnUpdate(*this);
}

}  // namespace particle
