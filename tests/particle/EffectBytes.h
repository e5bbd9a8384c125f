#pragma once

#include <bit>
#include <initializer_list>
#include <string>

#include "streams/InputStream.h"

/// Lays out records of the effect file by hand, sharing nothing with the package builder's writer.
struct EffectBytes {
    std::string data;

    EffectBytes& u8(std::initializer_list<unsigned> values) {
        for (const unsigned value : values) data += static_cast<char>(value);
        return *this;
    }
    EffectBytes& i16(unsigned value) { return u8({value >> 8, value}); }
    EffectBytes& i32(unsigned value) { return i16(value >> 16).i16(value); }
    EffectBytes& f32(std::initializer_list<float> values) {
        for (const float value : values) i32(std::bit_cast<uint32_t>(value));
        return *this;
    }
    EffectBytes& text(const std::string& value) {
        i32(value.size()).data += value;
        return *this;
    }
    EffectBytes& absent(int lists) {
        data.append(lists, '\0');
        return *this;
    }
    /// A present float list: time, value, time, value...
    EffectBytes& list(std::initializer_list<float> keys, float start = 0, bool loop = false) {
        return u8({1}).i16(keys.size() / 2).f32(keys).f32({start}).u8({loop, 0});
    }

    particle::InputStream stream() const { return {data.data(), static_cast<int>(data.size()), particle::Endian::Big}; }
};

/// A list read from such bytes.
template <class List>
List listOf(const EffectBytes& bytes) {
    List list;
    auto stream = bytes.stream();
    list.ReadList(stream);
    return list;
}
