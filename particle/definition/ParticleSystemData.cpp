#include "definition/ParticleSystemData.h"

#include "definition/EffectFields.h"

namespace particle {

void ParticleSystemData::LoadFromStream(InputStream& stream) {
    ReadFields(stream, name, reservedValue, origin, loop);
    ReadCounted(stream, [&] { generators.emplace_back().Load(stream); });
}

}  // namespace particle
