#pragma once

namespace particle {

using FloatValue = float;

struct Vector2f {
    float x = 0;
    float y = 0;
};

/// A position or a direction in an effect: x grows to the right, y grows downwards, and z is carried but not drawn.
struct Vector3f {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const Vector3f&) const = default;
    Vector3f operator+(const Vector3f& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector3f operator-(const Vector3f& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector3f operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
};

/// 1 is full intensity.
struct ColorValue {
    float red = 0;
    float green = 0;
    float blue = 0;

    bool operator==(const ColorValue&) const = default;
    ColorValue operator*(const ColorValue& other) const {
        return {red * other.red, green * other.green, blue * other.blue};
    }
};

constexpr ColorValue kWhite{1, 1, 1};

}  // namespace particle
