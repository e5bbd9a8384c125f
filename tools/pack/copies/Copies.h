#pragma once

#include "core/Plan.h"

namespace pack {

/// Layouts and tutorial scripts go into the package as they are written, once they have been checked.
void planCopies(Plan& plan);

}  // namespace pack
