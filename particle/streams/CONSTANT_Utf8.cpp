/*
 * Reads and writes length-prefixed texts through the streams, whose byte order applies to the
 * length.
 */
#include "streams/CONSTANT_Utf8.h"

#include <algorithm>

#include "streams/InputStream.h"
#include "streams/OutputStream.h"

namespace particle {

// A length with its top bit set reads as negative and gives the empty text.
void CONSTANT_Utf8::Read(InputStream& stream) { ReadBytes(stream, std::max<int>(stream.ReadShort(), 0)); }

void CONSTANT_Utf8::Read4HeadUTF(InputStream& stream) {
    // A damaged length may ask for gigabytes.
    const int length = std::max(stream.ReadInt(), 0);
    ReadBytes(stream, std::min(length, stream.Available()));
    // Passes over the rest of the declared length: of 100 with 10 bytes left, 10 are read and 90
    // skipped.
    stream.Skip(length - GetLength());
}

void CONSTANT_Utf8::Write(OutputStream& stream) const {
    stream.WriteShort(GetLength());
    stream.Write(m_text.data(), GetLength());
}

void CONSTANT_Utf8::ReadBytes(InputStream& stream, int count) {
    m_text.resize(count);
    stream.Read(m_text.data(), count);
}

}  // namespace particle
