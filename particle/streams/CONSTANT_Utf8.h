#pragma once

#include <string>

namespace particle {

class InputStream;
class OutputStream;

/// A text that travels as its length followed by its bytes. The bytes are not decoded.
class CONSTANT_Utf8 {
public:
    CONSTANT_Utf8() = default;
    CONSTANT_Utf8(const char* text) { Set(text); }
    virtual ~CONSTANT_Utf8() = default;

    /// A null pointer sets the empty text.
    void Set(const char* text) { m_text = text ? text : ""; }

    /// Reads a 16-bit length and the bytes; those that the stream lacks read as 0.
    void Read(InputStream& stream);
    /// Reads a 32-bit length and as many of the bytes as the stream still holds.
    void Read4HeadUTF(InputStream& stream);
    /// Writes a 16-bit length and the bytes.
    void Write(OutputStream& stream) const;

    bool Equal(const char* text) const { return Equal(CONSTANT_Utf8(text)); }
    bool Equal(const CONSTANT_Utf8& other) const { return m_text == other.m_text; }
    /// -1 when the byte does not occur, as for `LastIndexOf`.
    int IndexOf(char byte) const { return static_cast<int>(m_text.find(byte)); }
    int LastIndexOf(char byte) const { return static_cast<int>(m_text.rfind(byte)); }

    const std::string& GetText() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }

private:
    void ReadBytes(InputStream& stream, int count);

    std::string m_text;
};

}  // namespace particle
