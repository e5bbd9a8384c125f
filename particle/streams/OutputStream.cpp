/*
 * Splits numbers into bytes and passes each number to the subclass's Write in one call.
 */
#include "streams/OutputStream.h"

#include <bit>

namespace particle {

void OutputStream::WriteFloat(float value) { WriteBits(std::bit_cast<uint32_t>(value), 4, Endian::Little); }

void OutputStream::WriteDouble(double value) { WriteBits(std::bit_cast<uint64_t>(value), 8, Endian::Little); }

void OutputStream::WriteBits(uint64_t bits, int byteCount, Endian endian) {
    uint8_t bytes[sizeof(uint64_t)];
    // The lowest byte comes off first: big-endian 0x1234 puts 34 at index 1, then 12 at index 0.
    for (int i = 0; i < byteCount; ++i, bits >>= 8)
        bytes[endian == Endian::Big ? byteCount - 1 - i : i] = static_cast<uint8_t>(bits);
    Write(bytes, byteCount);
}

}  // namespace particle
