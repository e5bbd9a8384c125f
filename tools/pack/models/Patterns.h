#pragma once

#include "models/Solid.h"

namespace pack::models {

/// The unlit colour of a finish at one point of a surface. Patterns are fixed in the model, not on the solid, so
/// that they run on across neighbouring solids.
Vec3 surfaceColour(const Finish& finish, Vec3 position, Vec3 normal);

}  // namespace pack::models
