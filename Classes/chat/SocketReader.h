#pragma once

#include <string>
#include <string_view>

#include "streams/InputStream.h"
#include "streams/OutputStream.h"

/// The fields of a chat frame. A string is a signed 16-bit count and that many bytes, and ends at its first zero byte.
class SocketReader {
public:
    using In = particle::InputStream;
    using Out = particle::OutputStream;

    static bool readBool(In& in) { return in.ReadBoolean(); }
    static uint8_t readByte(In& in) { return in.ReadByte(); }
    static int16_t readShort(In& in) { return in.ReadShort(); }
    static int32_t readInt(In& in) { return in.ReadInt(); }
    static std::string readString(In& in);
    /// False once a field has run past the end of the frame, or a count has been negative.
    static bool isIntact(const In& in) { return in.GetPosition() <= in.GetLength(); }

    static void writeBool(Out& out, bool value) { writeByte(out, value); }
    static void writeByte(Out& out, uint8_t value) { out.Write(&value, 1); }
    static void writeShort(Out& out, int16_t value) { out.WriteShort(value); }
    static void writeInt(Out& out, int32_t value) { out.WriteInt(value); }
    /// Cut to what the count can hold.
    static void writeString(Out& out, std::string_view text);
};
