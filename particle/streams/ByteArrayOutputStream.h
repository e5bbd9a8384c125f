#pragma once

#include <vector>

#include "streams/OutputStream.h"

namespace particle {

/// Writes into a buffer of its own, which grows as needed.
class ByteArrayOutputStream : public OutputStream {
public:
    ByteArrayOutputStream(int capacity, Endian endian);

    void Write(const void* bytes, int count) override;
    /// Drops the first bytes and moves the rest to the front.
    void RemoveHead(int count);

    uint8_t* GetBuffer() { return m_buffer.data(); }
    const uint8_t* GetBuffer() const { return m_buffer.data(); }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return static_cast<int>(m_buffer.size()); }

private:
    std::vector<uint8_t> m_buffer;
    int m_count = 0;
};

}  // namespace particle
