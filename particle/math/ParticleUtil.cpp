#include "math/ParticleUtil.h"

#include <array>
#include <cmath>

#include "core/Random.h"

namespace particle::ParticleUtil {
namespace {

std::array<float, 20000> randPool;

/// Spans all 32 bits; the source gives 31.
uint32_t randomBits() { return static_cast<uint32_t>(engine::Random::next()) << 1; }

void rotate(float& a, float& b, float angle) {
    const Vector2f turned = Rotation(angle)(a, b);
    a = turned.x;
    b = turned.y;
}

}  // namespace

void InitUtil() {
    for (float& value : randPool) value = CreateRandFloat();
}

float CreateRandFloat() { return static_cast<float>(randomBits()) * 0x1p-31f; }

float CreateRandFloat(float bound) { return static_cast<float>(static_cast<double>(randomBits()) * bound / INT32_MAX); }

float CreateRandFloat(float from, float to) { return CreateRandFloat(to - from) + from; }

float RandFloat() { return randPool[RandIndex(randPool.size())]; }

int RandIndex(int count) { return engine::Random::below(count); }

float RemFloat(float a, float b) { return b == 0 ? a : a - std::trunc(a / b) * b; }

float Normalize(Vector3f& v) {
    const auto length = static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
    if (length != 0) v = {v.x / length, v.y / length, v.z / length};
    return length;
}

Rotation::Rotation(float angle) : cosine(std::cos(angle)), sine(std::sin(angle)) {}

void rotate2f(Vector2f& v, float angle) { rotate(v.x, v.y, angle); }

void rotate2f(Vector3f& v, float angle) { rotateOnZ(v, angle); }

void rotateOnX(Vector3f& v, float angle) { rotate(v.y, v.z, angle); }

void rotateOnY(Vector3f& v, float angle) { rotate(v.z, v.x, angle); }

void rotateOnZ(Vector3f& v, float angle) { rotate(v.x, v.y, angle); }

void rotateOnAngleVector(Vector3f& v, float angleX, float angleY, float angleZ) {
    rotateOnX(v, angleX);
    rotateOnY(v, angleY);
    rotateOnZ(v, angleZ);
}

}  // namespace particle::ParticleUtil
