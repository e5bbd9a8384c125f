#include "Stages.h"

#include "copies/Copies.h"
#include "models/Models.h"
#include "particles/Particles.h"
#include "pictures/Pictures.h"
#include "sounds/Sounds.h"

namespace pack {

Plan planPackage(const std::string& content) {
    Plan plan(content, codeHashes());
    plan.addStage("copies", planCopies);
    plan.addStage("particles", planParticles);
    plan.addStage("models", planModels);
    plan.addStage("pictures", planPictures);
    plan.addStage("sounds", planSounds);

    return plan;
}

}  // namespace pack
