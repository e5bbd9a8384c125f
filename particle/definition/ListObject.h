#pragma once

#include <cstddef>
#include <vector>

#include "math/ParticleUtil.h"

namespace particle {

class InputStream;

/// Effects run in steps of this many a second, and their curves are sampled as often.
constexpr int kStepsPerSecond = 30;
/// No table grows beyond ten minutes, however far apart a damaged file puts its keys.
constexpr int kMaxSamples = 600 * kStepsPerSecond;

/// One key of a curve. `Value` is `FloatValue`, `ColorValue` or `Vector3f`.
template <class Value>
struct ValueObject {
    float time = 0;
    Value value{};
};

/// A curve as a table of samples, so that a lookup is one multiplication and an index.
template <class Value>
struct ListObject {
    using Keys = std::vector<ValueObject<Value>>;

    /// Reads a count and that many keys, and builds the table from them.
    void ReadObject(InputStream& stream);
    /// Interpolates between the keys. Two keys less than a sample apart add nothing but the last one.
    void CreateArray(const Keys& keys);

    /// Time counts from the first sample, so a curve whose first key is not at 0 is read early. No samples give zero.
    Value GetValueAt(float time) const {
        if (samples.empty()) return {};
        if (time < start) return samples.front();
        const auto index = static_cast<size_t>(ParticleUtil::Truncate(static_cast<float>(resolution) * time));
        return index < samples.size() ? samples[index] : samples.back();
    }

    int resolution = kStepsPerSecond;
    float start = 0;
    float end = 0;
    std::vector<Value> samples;

private:
    void CreateArrayElements(const ValueObject<Value>& key, const ValueObject<Value>& next);
};

}  // namespace particle
