#pragma once

#include "core/Output.h"
#include "pictures/Palette.h"

namespace pack {

/// Makes PATH.fnt and PATH.png from a line `font PATH size= colour= edge=`: printable ASCII, and the characters of
/// the `letters "..."` lines below it.
void drawBitmapFont(const Line& line, const Palette& palette, int scale, Output& output);

}  // namespace pack
