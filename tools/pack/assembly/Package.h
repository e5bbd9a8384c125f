#pragma once

#include <string>

#include "assembly/Cache.h"
#include "core/Plan.h"

namespace pack {

/// Runs the plan, checks that names are unique and references hold, packs the sheets and writes the ZIP file.
/// A package that was made from the same plan is left untouched.
void buildPackage(const Plan& plan, const Cache& cache, const std::string& path);

}  // namespace pack
