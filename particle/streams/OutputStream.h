#pragma once

#include <cstdint>

#include "streams/Endian.h"

namespace particle {

/// Turns values into bytes; a subclass says where the bytes go.
class OutputStream {
public:
    explicit OutputStream(Endian endian) : m_endian(endian) {}
    virtual ~OutputStream() = default;

    virtual void Write(const void* bytes, int count) = 0;

    /// Writes the low 16 bits.
    void WriteShort(int value) { WriteBits(value, 2, m_endian); }
    void WriteInt(int32_t value) { WriteBits(value, 4, m_endian); }
    void WriteLong(int64_t value) { WriteBits(value, 8, m_endian); }
    /// Little-endian whatever the stream's order, as is `WriteDouble`.
    void WriteFloat(float value);
    void WriteDouble(double value);

private:
    void WriteBits(uint64_t bits, int byteCount, Endian endian);

    Endian m_endian;
};

}  // namespace particle
