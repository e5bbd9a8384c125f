#pragma once

#include "definition/ListObject.h"

namespace particle {

/// A value over time, as a behaviour holds it: it may start late, loop, and carry a random spread.
template <class Value>
class ValueList {
public:
    ValueList(const Value& first = {}) { SetFirstValue(first); }

    /// Makes the list give this one value, which it keeps if the file does not supply it.
    void SetFirstValue(const Value& value);
    void ReadList(InputStream& stream);
    void SetResolution(int resolution) { m_values.resolution = m_range.resolution = resolution; }

    /// Leaves `out` as it is before the list's start. A spread s gives [value - s/2, value + 3s/2).
    void GetValueAt(float time, Value& out) const {
        if (m_start > time) return;
        if (time > m_values.end) time = m_loop ? ParticleUtil::RemFloat(time, m_values.end) : m_values.end;
        out = m_random ? MixValueAt(time) : m_values.GetValueAt(time);
    }

    bool IsPresent() const { return m_present; }
    /// Whether the table holds `value` alone, with no spread.
    bool IsPlain(const Value& value) const {
        return !m_random && m_values.samples.size() == 1 && m_values.samples.front() == value;
    }

private:
    Value MixValueAt(float time) const;

    ListObject<Value> m_values;
    ListObject<Value> m_range;
    float m_start = 0;
    bool m_loop = false;
    bool m_present = false;
    bool m_random = false;
};

using FloatList = ValueList<FloatValue>;
using ColorList = ValueList<ColorValue>;
using Vector3fList = ValueList<Vector3f>;

/// Looks up one list after another at the same time. A list that has not started gives what the one before it gave.
class ListSampler {
public:
    explicit ListSampler(float time) : m_time(time) {}

    float operator()(const FloatList& list) {
        list.GetValueAt(m_time, m_value);
        return m_value;
    }
    ColorValue operator()(const ColorList& list) const {
        ColorValue colour;
        list.GetValueAt(m_time, colour);
        return colour;
    }

private:
    float m_time;
    float m_value = 0;
};

}  // namespace particle
