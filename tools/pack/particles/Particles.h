#pragma once

#include "core/Plan.h"

namespace pack {

/// content/particles/: the effect file, the bursts' property lists and the textures of both. See docs/effects.md.
void planParticles(Plan& plan);

}  // namespace pack
