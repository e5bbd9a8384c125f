#include "definition/ValueList.h"

#include "definition/EffectFields.h"

namespace particle {
namespace {

float MixValue(float value, float spread) {
    return static_cast<float>((value + ParticleUtil::RandFloat(spread)) + -0.5 * spread);
}

template <class Triple>
Triple MixValue(const Triple& value, const Triple& spread) {
    const auto [v0, v1, v2] = value;
    const auto [s0, s1, s2] = spread;
    return {MixValue(v0, s0), MixValue(v1, s1), MixValue(v2, s2)};
}

}  // namespace

template <class Value>
void ValueList<Value>::SetFirstValue(const Value& value) {
    m_values.CreateArray({{0, value}});
    m_range.samples.clear();
}

template <class Value>
void ValueList<Value>::ReadList(InputStream& stream) {
    ReadField(stream, m_present);
    if (!m_present) return;
    m_values.ReadObject(stream);
    ReadFields(stream, m_start, m_loop, m_random);
    if (m_random) m_range.ReadObject(stream);
}

template <class Value>
Value ValueList<Value>::MixValueAt(float time) const {
    return MixValue(m_values.GetValueAt(time), m_range.GetValueAt(time));
}

template class ValueList<float>;
template class ValueList<ColorValue>;
template class ValueList<Vector3f>;

}  // namespace particle
