#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
constexpr float toRadians(float degrees) { return degrees * (kPi / 180); }
constexpr float toDegrees(float radians) { return radians * (180 / kPi); }

/// A point or a step; y points up. Any numbers convert, so `{column * 56, 21}` needs no casts.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    template <class X, class Y>
    constexpr Vec2(X x, Y y) : x(static_cast<float>(x)), y(static_cast<float>(y)) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return __builtin_sqrtf(x * x + y * y); }
};

inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    template <class W, class H>
    constexpr Size(W width, H height) : width(static_cast<float>(width)), height(static_cast<float>(height)) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;

    /// The point at these fractions of the width and the height.
    constexpr Vec2 at(float fractionX, float fractionY) const { return {width * fractionX, height * fractionY}; }
    constexpr Vec2 center() const { return at(0.5f, 0.5f); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(Vec2 origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
    template <class X, class Y, class W, class H>
    constexpr Rect(X x, Y y, W width, H height) : Rect(Vec2(x, y), Size(width, height)) {}

    constexpr Vec2 origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr Vec2 center() const { return origin() + size().center(); }
    constexpr float maxX() const { return x + width; }
    constexpr float maxY() const { return y + height; }
    constexpr bool operator==(const Rect&) const = default;

    /// The edges count as inside.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= maxX() && p.y >= y && p.y <= maxY(); }
    constexpr bool intersects(const Rect& r) const {
        return x <= r.maxX() && r.x <= maxX() && y <= r.maxY() && r.y <= maxY();
    }
    /// Has no area when the two do not overlap.
    Rect intersection(const Rect& other) const;
};

/// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform translation(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }
    static constexpr Transform scaling(float x, float y) { return {x, 0, 0, y, 0, 0}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The smallest upright rectangle around the mapped one.
    Rect apply(const Rect& rect) const;
    /// `inner` first, then this.
    constexpr Transform operator*(const Transform& inner) const {
        const Vec2 origin = apply({inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }
    /// A map that flattens everything has no inverse; its stand-in sends every point far away.
    Transform inverse() const;
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color() = default;
    constexpr Color(int r, int g, int b, int a = 255) : r(r), g(g), b(b), a(a) {}
    constexpr Color withAlpha(int alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r / 255, g * o.g / 255, b * o.b / 255, a * o.a / 255}; }
};

inline constexpr Color kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0}, kGray{166, 166, 166}, kClear{0, 0, 0, 0};

/// "{x,y}" and "{{x,y},{width,height}}", with white space allowed between the pieces. Anything else gives zeros.
Vec2 parsePoint(std::string_view text);
Rect parseRect(std::string_view text);

}  // namespace engine
