#pragma once

#include <string>
#include <vector>

#include "core/Output.h"

namespace pack {

/// Packs the frames into the picture `sheet` + ".png" and lists them in `sheet` + ".plist".
void packSheet(const std::string& sheet, const std::vector<const Output::Frame*>& frames, Output& output);

}  // namespace pack
