/*
 * Appends bytes to a vector whose size is the capacity, while a separate count marks how much of
 * it is written.
 */
#include "streams/ByteArrayOutputStream.h"

#include <algorithm>

namespace particle {

ByteArrayOutputStream::ByteArrayOutputStream(int capacity, Endian endian)
    : OutputStream(endian), m_buffer(std::max(capacity, 0)) {}

void ByteArrayOutputStream::Write(const void* bytes, int count) {
    if (count <= 0) return;
    const int needed = m_count + count;
    // At capacity 4 with 3 bytes written, 4 more need 7, so it grows to max(9, 8) = 9.
    if (needed > GetCapacity()) m_buffer.resize(std::max(2 * GetCapacity() + 1, needed + 1));
    std::copy_n(static_cast<const uint8_t*>(bytes), count, m_buffer.begin() + m_count);
    m_count = needed;
}

void ByteArrayOutputStream::RemoveHead(int count) {
    count = std::clamp(count, 0, m_count);
    std::shift_left(m_buffer.begin(), m_buffer.begin() + m_count, count);
    m_count -= count;
}

}  // namespace particle
