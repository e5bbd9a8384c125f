#pragma once

#include <cstdint>

#include "models/Geometry.h"

namespace pack::models {

/// A number from 0 up to 1 that looks random and depends on the arguments alone.
inline float chance(int a, int b = 0, int c = 0) {
    uint32_t h = uint32_t(a) * 0x9E3779B1u + uint32_t(b) * 0x85EBCA77u + uint32_t(c) * 0xC2B2AE3Du + 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h = (h ^ (h >> 12)) * 0x297A2D39u;
    return float((h ^ (h >> 15)) >> 8) / (1 << 24);
}

/// The greatest whole number not above `v`, without the library call.
inline int cellOf(float v) { return int(v) - (v < float(int(v))); }

/// Rolling hills between 0 and 1, about one unit wide.
inline float noise(float x, float y, int seed = 0) {
    const int column = cellOf(x), row = cellOf(y);
    const float across = ramp(0, 1, x - column), down = ramp(0, 1, y - row);
    return mix(mix(chance(column, row, seed), chance(column + 1, row, seed), across),
               mix(chance(column, row + 1, seed), chance(column + 1, row + 1, seed), across), down);
}

/// Noise with finer, slanted noise on it, which hides the grid.
inline float roughNoise(float x, float y, int seed = 0) {
    return 0.65f * noise(x, y, seed) + 0.35f * noise(1.9f * x + 1.3f * y, 1.9f * y - 1.3f * x, seed + 1);
}

}  // namespace pack::models
