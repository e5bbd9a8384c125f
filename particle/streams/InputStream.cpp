/*
 * Decodes numbers from borrowed bytes. They all come through ReadBits, which fetches its bytes
 * with Read, so the zero filling and the advance of the position are settled there.
 */
#include "streams/InputStream.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace particle {

void InputStream::Set(const void* data, int length, Endian endian) {
    m_data = static_cast<const uint8_t*>(data);
    m_length = data ? length : 0;
    m_endian = endian;
    m_position = 0;
}

float InputStream::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadBits(4, Endian::Little))); }

double InputStream::ReadDouble() { return std::bit_cast<double>(ReadBits(8, Endian::Little)); }

void InputStream::Read(void* destination, int count) {
    if (count <= 0) return;
    auto* bytes = static_cast<uint8_t*>(destination);
    const int present = std::min(count, Available());
    if (present > 0) std::copy_n(m_data + m_position, present, bytes);
    // With 2 bytes left, a read of 4 copies 2 and clears 2.
    std::fill(bytes + present, bytes + count, 0);
    Skip(count);
}

void InputStream::Skip(int count) {
    // Added in 64 bits and clamped, so that a huge skip cannot overflow the position and bring it
    // back into the data.
    m_position = static_cast<int>(std::clamp<int64_t>(int64_t{m_position} + count, INT_MIN, INT_MAX));
}

uint64_t InputStream::ReadBits(int byteCount, Endian endian) {
    uint8_t bytes[sizeof(uint64_t)];
    Read(bytes, byteCount);
    uint64_t bits = 0;
    // The bytes 12 34 give 0x1234 in big-endian order and 0x3412 in little-endian.
    for (int i = 0; i < byteCount; ++i) bits = bits << 8 | bytes[endian == Endian::Big ? i : byteCount - 1 - i];
    return bits;
}

}  // namespace particle
