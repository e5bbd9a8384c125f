#include "definition/ListObject.h"

#include <algorithm>
#include <tuple>

#include "definition/EffectFields.h"

namespace particle {
namespace {

// The value `time` into the `span` from a to b. Floats and triples round differently.
FloatValue CalculateFloatResult(const FloatValue& a, const FloatValue& b, float time, float span) {
    return a + (b - a) / span * time;
}

Vector3f CalculateVector3fResult(const Vector3f& a, const Vector3f& b, float time, float span) {
    const auto between = [=](float from, float to) { return (to - from) * time / span + from; };
    return {between(a.x, b.x), between(a.y, b.y), between(a.z, b.z)};
}

ColorValue CalculateColorResult(const ColorValue& a, const ColorValue& b, float time, float span) {
    const auto [red, green, blue] =
        CalculateVector3fResult({a.red, a.green, a.blue}, {b.red, b.green, b.blue}, time, span);
    return {red, green, blue};
}

template <class Value>
using Interpolation = Value (*)(const Value&, const Value&, float, float);
constexpr std::tuple kInterpolations{&CalculateFloatResult, &CalculateVector3fResult, &CalculateColorResult};

}  // namespace

template <class Value>
void ListObject<Value>::ReadObject(InputStream& stream) {
    Keys keys;
    ReadCounted(stream, [&] {
        auto& key = keys.emplace_back();
        ReadFields(stream, key.time, key.value);
    });
    CreateArray(keys);
}

template <class Value>
void ListObject<Value>::CreateArray(const Keys& keys) {
    samples.clear();
    if (keys.empty()) return;
    for (size_t i = 0; i + 1 < keys.size(); ++i) CreateArrayElements(keys[i], keys[i + 1]);
    samples.push_back(keys.back().value);
    start = keys.front().time;
    end = keys.back().time;
}

template <class Value>
void ListObject<Value>::CreateArrayElements(const ValueObject<Value>& key, const ValueObject<Value>& next) {
    const auto rate = static_cast<float>(resolution);
    const float span = next.time - key.time;
    const int count = std::min(ParticleUtil::Truncate(rate * span), kMaxSamples - static_cast<int>(samples.size()));
    const auto interpolate = std::get<Interpolation<Value>>(kInterpolations);
    for (int i = 0; i < count; ++i)
        samples.push_back(interpolate(key.value, next.value, static_cast<float>(i) / rate, span));
}

template struct ListObject<FloatValue>;
template struct ListObject<ColorValue>;
template struct ListObject<Vector3f>;

}  // namespace particle
