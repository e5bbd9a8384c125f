#pragma once

#include <vector>

#include "models/Mesh.h"
#include "models/Raster.h"

namespace pack::models {

/// A parallel view: takes model points to (right, down, nearness).
struct Projection {
    Vec3 right, down, toward;

    /// From the model's front corner. A step away on the ground rises by `groundRise`, a step up by `heightRise`.
    static Projection fromCorner(float groundRise, float heightRise, float scale);
    static Projection from(Vec3 direction, float scale);

    Vec3 project(Vec3 p) const { return {dot(p, right), dot(p, down), dot(p, toward)}; }
    /// Takes (right, down, nearness) back to the model.
    Transform inverse() const { return {right * (1 / dot(right, right)), down * (1 / dot(down, down)), toward}; }
};

/// The nearest surface at every sample of a view. The eye has one, and so has the sun.
class DepthMap {
public:
    static constexpr int kNothing = -1;
    static constexpr float kFar = -1e4f;
    struct Sample {
        float nearness = kFar;
        int triangle = kNothing;
    };

    DepthMap(const Projection& projection, Window window);

    /// Adds the plane z = 0, which hides what is below it.
    void addGround();
    void add(const Mesh& mesh, int triangle);

    /// Nothing, far away, outside the window.
    Sample at(int x, int y) const { return window_.contains(x, y) ? samples_[indexOf(x, y)] : Sample{}; }
    /// The smoothed normal of the triangle at a sample.
    Vec3 normalAt(const Mesh& mesh, int x, int y) const;
    const Projection& projection() const { return projection_; }

private:
    int indexOf(int x, int y) const { return (y - window_.top) * window_.width() + x - window_.left; }

    Projection projection_;
    Window window_;
    std::vector<Sample> samples_;
};

}  // namespace pack::models
