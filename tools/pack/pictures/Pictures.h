#pragma once

#include "core/Plan.h"

namespace pack {

/// The interface's pictures and bitmap fonts, from the ".pic" files in pictures/. docs/content.md has the language.
void planPictures(Plan& plan);

}  // namespace pack
