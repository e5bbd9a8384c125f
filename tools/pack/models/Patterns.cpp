/*
 * Works out a surface's colour by choosing two pattern coordinates from the position, according to
 * where the normal points, and scaling the paint by a brightness or swapping it for a dark stripe.
 * Nothing is stored, so equal arguments give equal colours.
 */
#include "models/Patterns.h"

#include "models/Noise.h"

namespace pack::models {
namespace {

// Runs from 0 up to 1 below zero too: -0.25 gives 0.75, so patterns do not mirror at the origin.
float fraction(float v) { return v - cellOf(v); }

/// The brightness of blocks laid in courses, each a little different, with a dark joint and a lit upper edge.
float courses(float u, float v, float width, float height, float stagger, float joint) {
    const int row = cellOf(v / height);
    // `along` counts blocks, while `up` is a height in model units, as are the joint's 0.7 and the
    // lit edge's 0.9.
    const float along = u / width + stagger * row, up = fraction(v / height) * height;
    if (fraction(along) * width < 0.7f || up < 0.7f) return joint;
    return 0.94f + 0.11f * chance(cellOf(along), row) + (up > height - 0.9f ? 0.07f : 0);
}

}  // namespace

Vec3 surfaceColour(const Finish& finish, Vec3 position, Vec3 normal) {
    const Vec3 colour = finish.paint.colour;
    const bool level = std::abs(normal.z) > 0.97f;
    // Walls run along whichever horizontal axis they face least; level surfaces use x and y.
    const float u = 0.3f + (level || std::abs(normal.y) >= std::abs(normal.x) ? position.x : position.y);
    const float v = 0.3f + (level ? position.y : position.z);
    switch (finish.pattern) {
        case Pattern::Plain: break;
        case Pattern::Bricks: return colour * courses(u, v, level ? 14 : 11, level ? 14 : 6, 0.5f, 0.76f);
        case Pattern::Planks: return colour * courses(u, v, 46, 5.5f, 0.37f, 0.68f);
        case Pattern::Shingles: return colour * courses(u, v, 8, 4.5f, 0.5f, 0.74f);
        // The mix softens the contrast: a joint of 0.66 comes out at about 0.78.
        case Pattern::Plates: return colour * mix(1.f, courses(u, v, 20, level ? 20 : 13, 0, 0.66f), 0.65f);
        case Pattern::Ribs: return colour * (0.86f + 0.18f * ramp(0.05f, 0.25f, std::abs(fraction(u / 6) - 0.5f)));
        case Pattern::Hazard: return fraction((u + v) / 11) < 0.5f ? colour : Vec3{0.2f, 0.2f, 0.24f};
        case Pattern::Speckled:
            return colour *
                   (0.9f + 0.2f * roughNoise(position.x / 3 + position.z / 4, position.y / 3 - position.z / 4));
        case Pattern::Camouflage: {
            const float patch = roughNoise(position.x / 11 + position.z / 14, position.y / 11 - position.z / 14);
            return colour * (patch < 0.4f ? 0.76f : patch > 0.62f ? 1.16f : 1);
        }
    }
    return colour;
}

}  // namespace pack::models
