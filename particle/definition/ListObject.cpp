#include "definition/ListObject.h"

#include <algorithm>

#include "definition/EffectFields.h"

namespace particle {
namespace {

// The value `time` into the `span` from a to b. Floats and triples round differently.
float CalculateResult(float a, float b, float time, float span) { return a + (b - a) / span * time; }

template <class Triple>
Triple CalculateResult(const Triple& a, const Triple& b, float time, float span) {
    const auto between = [=](float from, float to) { return (to - from) * time / span + from; };
    const auto [a0, a1, a2] = a;
    const auto [b0, b1, b2] = b;
    return {between(a0, b0), between(a1, b1), between(a2, b2)};
}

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
    for (int i = 0; i < count; ++i)
        samples.push_back(CalculateResult(key.value, next.value, static_cast<float>(i) / rate, span));
}

template struct ListObject<float>;
template struct ListObject<ColorValue>;
template struct ListObject<Vector3f>;

}  // namespace particle
