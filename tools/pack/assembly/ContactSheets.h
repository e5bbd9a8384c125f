#pragma once

#include <string>
#include <vector>

#include "assembly/Cache.h"
#include "core/Plan.h"

namespace pack {

/// Draws the pictures of each source file whose path contains `only`, with their names, on pages named after that
/// file. Returns the paths of the pages.
std::vector<std::string> drawContactSheets(const Plan& plan, const Cache& cache, const std::string& only,
                                           const std::string& folder);

}  // namespace pack
