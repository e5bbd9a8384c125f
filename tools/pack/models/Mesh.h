#pragma once

#include <array>
#include <span>
#include <vector>

#include "models/Solid.h"

namespace pack::models {

/// The triangles of a list of solids, in the model's own space.
struct Mesh {
    struct Vertex {
        Vec3 position, normal;
    };
    struct Triangle {
        std::array<int, 3> corners;
        int solid;
    };

    explicit Mesh(std::span<const Solid> solids);

    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
};

}  // namespace pack::models
