#pragma once

#include "core/Plan.h"

namespace pack {

/// The clips, pictures and grounds that content/models/ describes.
void planModels(Plan& plan);

}  // namespace pack
