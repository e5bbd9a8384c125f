#pragma once

#include "core/Image.h"
#include "models/Library.h"

namespace pack::models {

/// A part at a level, as large as fits the size in pixels. A bust shows what is above the part's `bust` height and
/// lets the rest run out of the picture. The part must exist.
Image renderPortrait(const Library& library, const std::string& part, int level, int width, int height,
                     bool bust = false);

}  // namespace pack::models
