#pragma once

#include <memory>

#include "definition/GeneratorBehaviour.h"
#include "definition/GeneratorSpace.h"
#include "definition/Modifier.h"
#include "definition/ParticleBehaviour.h"
#include "definition/ParticleRender.h"

namespace particle {

/// One generator of an effect as the file defines it, shared by all live copies of that effect.
struct GeneratorData {
    void Load(InputStream& stream);
    /// From the start of a pass until its last particle is gone.
    float GetCycleLength() const { return behaviour.delay + behaviour.duration + particleBehaviour.lifeSpan; }

    std::string name;
    /// Changes nothing that shows: particles always move with their effect's node.
    bool worldSpace = false;
    /// Both colour lists are plain white, so it is drawn without colours, and without alpha too.
    bool noColour = false;
    std::vector<std::unique_ptr<GeneratorSpace>> spaces;
    GeneratorBehaviour behaviour;
    ParticleBehaviour particleBehaviour;
    ParticleRender render;
    std::vector<std::unique_ptr<Modifier>> modifiers;

private:
    void LoadSpace(InputStream& stream);
    void LoadModifier(InputStream& stream);
};

}  // namespace particle
