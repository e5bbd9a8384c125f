// Towns as they are written down in server/data and in saved states.
#pragma once

#include "config/Config.h"
#include "state/Building.h"

namespace server {

/// The walls along the outlines [m1, n1, m2, n2] of rectangles; a flat rectangle is a line.
Town readWalls(const Json& outlines, int level);

/// Each entry has the fields of a Building, and for its tiles either "at": [[m, n], ...] or "outlines". Times count
/// from now.
Town readTown(const Config& config, const Json& entries, Seconds now);

}  // namespace server
