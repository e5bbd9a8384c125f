#pragma once

#include "core/Output.h"
#include "models/Scene.h"

namespace pack::models {

/// Adds the clip file and, beside it, the sheet of its pictures.
void writeClipFile(const ClipFile& file, Output& output);
void writePicture(const Picture& picture, Output& output);

}  // namespace pack::models
