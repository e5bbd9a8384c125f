#pragma once

#include "particles/Effect.h"

namespace pack {

/// The bytes of "particles/particle.bin", as particle/definition/ reads them.
std::string writeEffectFile(const std::vector<Effect>& effects);

}  // namespace pack
