#pragma once

#include <string>
#include <vector>

#include "core/Output.h"

namespace pack {

/// Packs the frames into the picture `sheet` + ".png" and lists them in `sheet` + ".plist".
void packSheet(const std::string& sheet, const std::vector<const Output::Frame*>& frames, Output& output);

struct SheetFrames {
    std::string name;
    std::vector<const Output::Frame*> frames;
};

/// Packs the frames of all the sheets into the pictures `page` + "_0.png" and on, keeping each sheet on one of them,
/// and lists each sheet's frames in its own ".plist".
void packPage(const std::string& page, std::vector<SheetFrames> sheets, Output& output);

}  // namespace pack
