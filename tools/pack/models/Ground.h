#pragma once

#include "core/Output.h"
#include "models/Library.h"

namespace pack::models {

/// Paints the theme of a `ground` statement: the map's two halves in all their sizes, and the plates under buildings.
void writeGround(const Line& statement, const Library& library, Output& output);

}  // namespace pack::models
