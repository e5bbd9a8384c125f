/*
 * Finds the nearest surface at each pixel of a parallel view. A Projection turns model points into
 * right, down and nearness; DepthMap::add() fills a triangle row by row and keeps the nearest
 * sample with the triangle's index. normalAt() later works out the shares of the corners again
 * from that index, so it needs the mesh that was added.
 */
#include "models/DepthMap.h"

#include "models/Noise.h"

namespace pack::models {
namespace {

/// A projected triangle, which tells for any point the shares of its second and third corner.
struct Facet {
    Facet(const Mesh& mesh, int triangle, const Projection& projection) {
        for (int i = 0; i < 3; ++i) {
            corners[i] = projection.project(mesh.vertices[mesh.triangles[triangle].corners[i]].position);
        }
        second = corners[1] - corners[0];
        third = corners[2] - corners[0];
        // Twice the signed area. The sign depends on the winding and cancels out in sharesAt().
        area = second.x * third.y - second.y * third.x;
    }

    // Measures at the middle of the pixel; the first corner has what is left of 1. With corners
    // (0,0), (4,0), (0,4), pixel (1,0) gives 1.5 * 4 / 16 = 0.375 and 4 * 0.5 / 16 = 0.125. The
    // area must not be zero.
    std::pair<float, float> sharesAt(int x, int y) const {
        const float dx = x + 0.5f - corners[0].x, dy = y + 0.5f - corners[0].y, scale = 1 / area;
        return {(dx * third.y - dy * third.x) * scale, (second.x * dy - second.y * dx) * scale};
    }

    /// The first and last x at which the row's middle line crosses the triangle.
    std::pair<float, float> spanAt(int y) const {
        // Starts out reversed, so a row that meets no edge yields an empty span.
        float from = 1e6f, to = -1e6f;
        for (int i = 0; i < 3; ++i) {
            const Vec3 a = corners[i], b = corners[(i + 1) % 3];
            // An edge counts only if its ends lie on different sides of the line. This leaves out
            // level edges, which would divide by zero.
            if ((a.y <= y + 0.5f) == (b.y <= y + 0.5f)) continue;
            const float x = mix(a.x, b.x, (y + 0.5f - a.y) / (b.y - a.y));
            from = std::min(from, x);
            to = std::max(to, x);
        }
        return {from, to};
    }

    Vec3 corners[3], second, third;
    float area;
};

}  // namespace

Projection Projection::fromCorner(float groundRise, float heightRise, float scale) {
    constexpr float kDiagonal = 0.7f;  // a tile's side of 40 reaches 28 to the right
    const Vec3 right{kDiagonal, -kDiagonal, 0}, down{kDiagonal * groundRise, kDiagonal * groundRise, -heightRise};
    // Only right and down are scaled, so nearness stays in model units.
    return {right * scale, down * scale, unit(cross(right, down))};
}

// `direction` points towards the viewer and must have length 1, as inverse() relies on it. It must
// not be vertical, or the cross product is zero.
Projection Projection::from(Vec3 direction, float scale) {
    const Vec3 right = unit(cross(direction, {0, 0, 1}));
    return {right * scale, cross(direction, right) * scale, direction};
}

DepthMap::DepthMap(const Projection& projection, Window window)
    : projection_(projection), window_(window), samples_(window.width() * window.height()) {}

// Solves z = 0 for nearness; `right` has no z part, so only the row matters. Belongs before any
// add(), because it overwrites nearness but leaves the triangle in place.
void DepthMap::addGround() {
    const Transform back = projection_.inverse();
    forEachPixel(window_, [&](int x, int y) { samples_[indexOf(x, y)].nearness = -(y + 0.5f) * back.y.z / back.z.z; });
}

void DepthMap::add(const Mesh& mesh, int triangle) {
    const auto facesAway = [&](int corner) { return dot(mesh.vertices[corner].normal, projection_.toward) < -0.2f; };
    // One corner that does not clearly face away is enough to keep the triangle, which preserves
    // rounded outlines.
    if (std::ranges::all_of(mesh.triangles[triangle].corners, facesAway)) return;
    const Facet facet(mesh, triangle, projection_);
    // Seen edge-on, it covers nothing, and sharesAt() would divide by almost zero.
    if (std::abs(facet.area) < 1e-4f) return;

    constexpr float kOverlap = 0.002f;  // no cracks between neighbours
    const auto [top, bottom] = std::minmax({facet.corners[0].y, facet.corners[1].y, facet.corners[2].y});
    const int lastRow = std::min(window_.bottom - 1, cellOf(bottom - 0.5f));
    for (int y = std::max(window_.top, cellOf(top + 0.5f)); y <= lastRow; ++y) {
        const auto [from, to] = facet.spanAt(y);
        const int last = std::min(window_.right - 1, cellOf(to - 0.5f + kOverlap));
        for (int x = std::max(window_.left, cellOf(from + 0.5f - kOverlap)); x <= last; ++x) {
            const auto [second, third] = facet.sharesAt(x, y);
            // Plain interpolation is exact here because the view is parallel.
            const float nearness = facet.corners[0].z + second * facet.second.z + third * facet.third.z;
            Sample& sample = samples_[indexOf(x, y)];
            // Of two faces in one plane the later wins everywhere.
            if (nearness > sample.nearness - kOverlap) sample = {nearness, triangle};
        }
    }
}

// Call it only where at() has found a triangle, since kNothing is no valid index.
Vec3 DepthMap::normalAt(const Mesh& mesh, int x, int y) const {
    const int triangle = at(x, y).triangle;
    const auto normal = [&](int corner) { return mesh.vertices[mesh.triangles[triangle].corners[corner]].normal; };
    const Vec3 first = normal(0), toSecond = normal(1) - first, toThird = normal(2) - first;
    // Nearly equal normals mean a flat face, which needs no blending.
    if (dot(toSecond, toSecond) + dot(toThird, toThird) < 1e-6f) return first;
    const auto [second, third] = Facet(mesh, triangle, projection_).sharesAt(x, y);
    return unit(first + toSecond * second + toThird * third);
}

}  // namespace pack::models
