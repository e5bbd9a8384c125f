#pragma once

#include "core/Plan.h"

namespace pack {

/// Layouts and tutorial scripts go into the package as they are written, below the same sub-folders.
void planCopies(Plan& plan);

}  // namespace pack
