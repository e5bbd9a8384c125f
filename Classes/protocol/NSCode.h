#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Turns the \uXXXX escapes of a reply body into UTF-8 before the body is parsed.
class NSCode {
public:
    /// Appends `body` to `text`, unescaped. Escapes that would change the structure of the document (the quotation
    /// mark, the backslash, control characters) are left for the JSON reader; half a surrogate pair becomes U+FFFD.
    static void replaceUnicode_C(std::string& text, std::string_view body);
    /// Writes up to six bytes and returns how many; none for a value of 0x80000000 or more or if `room` is too small.
    static int enc_unicode_to_utf8_one(uint32_t codePoint, char* output, int room);
    /// The value of lower-case hexadecimal digits, modulo 65536.
    static uint16_t pcharToSum(std::string_view digits);
    static std::string replaceUnicode(std::string_view) { return {}; }
};
