#pragma once

#include "core/Plan.h"

namespace pack {

/// Music and effects, synthesised from the ".sound" files in sounds/. docs/sounds.md has the language.
void planSounds(Plan& plan);

}  // namespace pack
