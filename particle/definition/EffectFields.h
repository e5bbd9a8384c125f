#pragma once

#include <string>

#include "math/Vectors.h"
#include "streams/InputStream.h"

// The fields that the records of the effect file are made of.
namespace particle {

/// A big-endian float. One that is not finite reads as 0.
void ReadField(InputStream& stream, float& value);
void ReadField(InputStream& stream, Vector3f& value);
void ReadField(InputStream& stream, ColorValue& value);
void ReadField(InputStream& stream, std::string& text);
inline void ReadField(InputStream& stream, bool& flag) { flag = stream.ReadBoolean(); }
inline void ReadField(InputStream& stream, uint8_t& value) { value = stream.ReadByte(); }
inline void ReadField(InputStream& stream, int16_t& value) { value = stream.ReadShort(); }
inline void ReadField(InputStream& stream, int32_t& value) { value = stream.ReadInt(); }

/// Reads the fields in order, each as wide as its type.
template <class... Fields>
void ReadFields(InputStream& stream, Fields&... fields) {
    (ReadField(stream, fields), ...);
}

/// Reads a 16-bit count and calls `readRecord` that often, or until the bytes run out: the rest would be all zeros.
template <class Reader>
void ReadCounted(InputStream& stream, Reader readRecord) {
    for (int left = stream.ReadShort(); left > 0 && stream.Available() > 0; --left) readRecord();
}

}  // namespace particle
