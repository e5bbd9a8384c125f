#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pack::models {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float radians(float degrees) { return degrees * kPi / 180; }

/// A point or direction in a model, or a colour. On the map x runs to the lower right, y to the lower left and z up;
/// a tile is 40 by 40.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vec3 operator-(Vec3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vec3 operator*(Vec3 v) const { return {x * v.x, y * v.y, z * v.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 unit(Vec3 v) { return v * (1 / (length(v) + 1e-9f)); }
inline float saturate(float v) { return std::clamp(v, 0.f, 1.f); }

template <class T>
T mix(T a, T b, float share) {
    return a + (b - a) * share;
}

/// 0 at `from`, 1 at `to` and an S-curve between them.
inline float ramp(float from, float to, float v) {
    const float t = saturate((v - from) / (to - from));
    return t * t * (3 - 2 * t);
}

/// Where a solid's own axes and origin lie in the model.
struct Transform {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin;

    static Transform moved(Vec3 by) { return {.origin = by}; }
    static Transform scaled(Vec3 by) { return {{by.x, 0, 0}, {0, by.y, 0}, {0, 0, by.z}}; }
    /// Clockwise, seen from above.
    static Transform turned(float degrees) {
        const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
        return {{c, s, 0}, {-s, c, 0}};
    }
    /// The top leans to +y.
    static Transform tilted(float degrees) {
        const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
        return {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    }
    /// The top leans to +x.
    static Transform rolled(float degrees) {
        const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
        return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    }

    Vec3 direction(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 point(Vec3 p) const { return direction(p) + origin; }
    Transform operator*(const Transform& inner) const {
        return {direction(inner.x), direction(inner.y), direction(inner.z), point(inner.origin)};
    }

    /// What this does to normals, which must stay upright on stretched and mirrored surfaces.
    Transform forNormals() const {
        const float side = dot(cross(x, y), z) < 0 ? -1 : 1;
        return {cross(y, z) * side, cross(z, x) * side, cross(x, y) * side};
    }
};

}  // namespace pack::models
