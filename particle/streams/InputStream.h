#pragma once

#include <cstdint>

#include "streams/Endian.h"

namespace particle {

/// Reads values from bytes that it does not own. Bytes past the end read as 0, and the position still advances.
class InputStream {
public:
    InputStream() = default;
    InputStream(const void* data, int length, Endian endian) { Set(data, length, endian); }
    virtual ~InputStream() = default;

    void Set(const void* data, int length, Endian endian);

    bool ReadBoolean() { return ReadByte() != 0; }
    uint8_t ReadByte() { return static_cast<uint8_t>(ReadBits(1, m_endian)); }
    int16_t ReadShort() { return static_cast<int16_t>(ReadUnsignedShort()); }
    uint16_t ReadUnsignedShort() { return static_cast<uint16_t>(ReadBits(2, m_endian)); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadBits(4, m_endian)); }
    int64_t ReadLong() { return static_cast<int64_t>(ReadBits(8, m_endian)); }
    /// Little-endian whatever the stream's order, as is `ReadDouble`.
    float ReadFloat();
    double ReadDouble();
    void Read(void* destination, int count);
    void Skip(int count);

    const uint8_t* GetData() const { return m_data; }
    int GetLength() const { return m_length; }
    int GetPosition() const { return m_position; }
    /// The bytes that are left to read.
    int Available() const { return m_position >= 0 && m_position < m_length ? m_length - m_position : 0; }

private:
    uint64_t ReadBits(int byteCount, Endian endian);

    const uint8_t* m_data = nullptr;
    Endian m_endian = Endian::Big;
    int m_length = 0;
    int m_position = 0;
};

}  // namespace particle
