#pragma once

#include "definition/GeneratorData.h"

namespace particle {

/// One effect as the file defines it.
struct ParticleSystemData {
    void LoadFromStream(InputStream& stream);

    std::string name;
    int32_t reservedValue = 1;
    /// The point of the effect that is drawn at its node's position.
    Vector3f origin;
    bool loop = false;
    /// In drawing order.
    std::vector<GeneratorData> generators;
};

}  // namespace particle
