#pragma once

#include <cstdint>

#include "math/Vectors.h"

/// Chance and geometry for effects. Angles are radians.
namespace particle::ParticleUtil {

/// Fills the pool that `RandFloat` draws from.
void InitUtil();

// Random values run to twice their bound, [0, 2) by default. Every effect is tuned for that.
float CreateRandFloat();
float CreateRandFloat(float bound);
float CreateRandFloat(float from, float to);
float RandFloat();
inline float RandFloat(float bound) { return RandFloat() * bound; }
inline float RandFloat(float from, float to) { return RandFloat(to - from) + from; }
/// A whole number below `count`; 0 when `count` is not positive.
int RandIndex(int count);

/// The remainder with the sign of `a`; `a` itself when `b` is 0.
float RemFloat(float a, float b);
/// Rounds toward zero, staying inside the range of an int whatever a damaged file holds.
inline int Truncate(float value) {
    constexpr int kLimit = 1 << 30;
    return value > -kLimit ? (value < kLimit ? static_cast<int>(value) : kLimit) : -kLimit;
}

/// Scales `v` to length 1, unless it is zero, and returns the length it had.
float Normalize(Vector3f& v);

/// One turn, ready to be applied to many points.
struct Rotation {
    explicit Rotation(float angle);
    Vector2f operator()(float x, float y) const { return {x * cosine - y * sine, x * sine + y * cosine}; }

    float cosine;
    float sine;
};

void rotate2f(Vector2f& v, float angle);
void rotate2f(Vector3f& v, float angle);
void rotateOnX(Vector3f& v, float angle);
void rotateOnY(Vector3f& v, float angle);
void rotateOnZ(Vector3f& v, float angle);
/// About x, then y, then z.
void rotateOnAngleVector(Vector3f& v, float angleX, float angleY, float angleZ);

}  // namespace particle::ParticleUtil
