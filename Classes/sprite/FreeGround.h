#pragma once

#include <optional>

#include "sprite/TileGeometry.h"

/// The first corner tile, on a square spiral around `centre`, where a footprint of that side stands on free, buildable
/// ground. The centre itself is not tried.
std::optional<Tile> findFreeCornerAround(Tile centre, int side);
