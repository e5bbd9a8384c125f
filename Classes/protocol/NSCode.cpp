#include "protocol/NSCode.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kEscapeLength = 6;
constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool startsWithEscape(std::string_view text) { return text.size() >= kEscapeLength && text.starts_with("\\u"); }

// Expects a full escape at the front. Reading stops at the first character that is not a
// hexadecimal digit.
uint32_t escapeValue(std::string_view text) {
    return std::strtol(std::string(text.substr(2, 4)).c_str(), nullptr, 16) & 0xFFFF;
}

bool isHighSurrogate(uint32_t value) { return value >= 0xD800 && value < 0xDC00; }
bool isLowSurrogate(uint32_t value) { return value >= 0xDC00 && value < 0xE000; }

void appendCodePoint(std::string& text, uint32_t codePoint) {
    if (codePoint < 0x20 || codePoint == '"' || codePoint == '\\') {
        constexpr char kDigits[] = "0123456789abcdef";
        text += {'\\', 'u', '0', '0', kDigits[codePoint >> 4], kDigits[codePoint & 0xF]};
        return;
    }
    char bytes[8];
    text.append(bytes, NSCode::enc_unicode_to_utf8_one(codePoint, bytes, sizeof bytes));
}

/// Takes the escape, or the surrogate pair, off the front of `rest`.
uint32_t takeCodePoint(std::string_view& rest) {
    const uint32_t value = escapeValue(rest);
    rest.remove_prefix(kEscapeLength);
    if (isHighSurrogate(value) && startsWithEscape(rest) && isLowSurrogate(escapeValue(rest))) {
        const uint32_t low = escapeValue(rest);
        rest.remove_prefix(kEscapeLength);
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
    }
    return isHighSurrogate(value) || isLowSurrogate(value) ? kReplacementCharacter : value;
}

}  // namespace

void NSCode::replaceUnicode_C(std::string& text, std::string_view body) {
    // Each round removes at least one character, even for a lone backslash at the end, so the loop
    // ends.
    while (!body.empty()) {
        if (startsWithEscape(body)) {
            appendCodePoint(text, takeCodePoint(body));
            continue;
        }
        // Any other escape is copied as a pair, so that an escaped backslash never starts one.
        const size_t length = std::min(body.size(), body[0] == '\\' ? 2 : body.find('\\'));
        text += body.substr(0, length);
        body.remove_prefix(length);
    }
}

int NSCode::enc_unicode_to_utf8_one(uint32_t codePoint, char* output, int room) {
    constexpr uint32_t kLimits[] = {0x80, 0x800, 0x10000, 0x200000, 0x4000000, 0x80000000};
    constexpr unsigned kLeads[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // The length follows from the first limit above the value. 0x20AC lies below the third, so it
    // takes three bytes, filled from the back: AC, 82, then the lead E2.
    const int length = static_cast<int>(std::ranges::upper_bound(kLimits, codePoint) - kLimits) + 1;
    if (length > 6 || length > room) return 0;
    for (int i = length - 1; i > 0; --i, codePoint >>= 6) output[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    output[0] = static_cast<char>(kLeads[length - 1] | codePoint);
    return length;
}

uint16_t NSCode::pcharToSum(std::string_view digits) {
    uint16_t sum = 0;
    // "1f" gives 1 * 16 + 15 = 31.
    for (char digit : digits) sum = sum * 16 + (digit >= 'a' ? digit - 'a' + 10 : digit - '0');
    return sum;
}
