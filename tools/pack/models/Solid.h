#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "models/Geometry.h"

namespace pack::models {

enum class Shape {
    Box,
    Cylinder,
    Cone,
    Tube,
    Ball,
    Dome,
    Torus,
    Prism,
    Star,
    Gear,
    Slab,
    Roof,
    Arch,
    Lathe,
    Rod,
    Rock
};
enum class Pattern { Plain, Bricks, Planks, Ribs, Plates, Shingles, Hazard, Speckled, Camouflage };

/// One colour of the palette and how it takes the light.
struct Paint {
    Vec3 colour{1, 0, 1};
    float gloss = 0;
    float glow = 0;  ///< 1 ignores light and shade, casts no shadow and has no outline.
};

/// How a solid's edges and faces are worked. A group hands its finish down to what it holds.
struct Finish {
    Paint paint;
    Pattern pattern = Pattern::Plain;
    float bevel = 1;
    float corner = 0;  ///< The radius of a box's upright edges.
    float taper = 1;   ///< The size of the top against the bottom.
};

/// One shape, placed and painted: what a model boils down to.
struct Solid {
    Shape shape;
    std::vector<float> sizes;
    Transform transform;
    Finish finish;
};

/// Equal for solids that look the same, so that a picture is drawn and stored once.
uint64_t fingerprint(std::span<const Solid> solids, uint64_t seed = 0);

}  // namespace pack::models
