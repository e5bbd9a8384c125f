#include "definition/ValueList.h"

#include "definition/EffectFields.h"

namespace particle {
namespace {

void SetMixValue(FloatValue& out, FloatValue value, FloatValue spread) {
    out = static_cast<float>((value + ParticleUtil::RandFloat(spread)) + -0.5 * spread);
}

template <class Triple>
void SetMixValue(Triple& out, const Triple& value, const Triple& spread) {
    auto& [out0, out1, out2] = out;
    const auto [value0, value1, value2] = value;
    const auto [spread0, spread1, spread2] = spread;
    SetMixValue(out0, value0, spread0);
    SetMixValue(out1, value1, spread1);
    SetMixValue(out2, value2, spread2);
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
    Value mixed{};
    SetMixValue(mixed, m_values.GetValueAt(time), m_range.GetValueAt(time));
    return mixed;
}

template class ValueList<FloatValue>;
template class ValueList<ColorValue>;
template class ValueList<Vector3f>;

}  // namespace particle
