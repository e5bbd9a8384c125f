/*
 * Reads numbers, splits and percent-encodes text, and converts between UTF-8 and code points.
 * Counting and cutting both go through takeCharacter, so they agree on what one character is,
 * malformed bytes included.
 */
#include "core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

template <class Number>
Number leadingNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (text.starts_with('+')) text.remove_prefix(1);
    Number value = 0;
    // The error is ignored on purpose of the default: without a number, value keeps its 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isUnreserved(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

// Read as long long and then narrowed, so 4294967295 gives -1.
int toInt(std::string_view text) { return static_cast<int>(leadingNumber<long long>(text)); }

double toDouble(std::string_view text) {
    const double value = leadingNumber<double>(text);
    return std::isfinite(value) ? value : 0;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    // The pieces are views into the caller's text, which must outlive them. For the last piece end
    // may be npos: substr then stops at the end of the text, and the next search ends the loop.
    for (size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

std::string percentEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (isUnreserved(c)) {
            encoded += c;
        } else {
            // char may be signed; the cast makes byte C3 come out as %C3 and not as a negative
            // number.
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    // 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and leads above
    // F4 pass 10FFFF. Just this one byte is consumed.
    if (lead < 0xC2 || lead > 0xF4) return kReplacementCharacter;

    const size_t tail = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead's payload bits. E2 82 AC has a tail of 2: E2 gives 2, then 82 makes
    // it 0x82, and AC makes it 0x20AC.
    char32_t character = lead & (0x3F >> tail);
    for (size_t i = 0; i < tail; ++i) {
        // The byte that does not fit stays in the text and starts the next character.
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacementCharacter;
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // The least value that needs each tail length. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    return character < kSmallest[tail] || character > 0x10FFFF || surrogate ? kReplacementCharacter : character;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (; !text.empty(); ++count) takeCharacter(text);
    return count;
}

std::string_view firstCharacters(std::string_view text, size_t count) {
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count) takeCharacter(rest);
    // The cut falls where decoding stopped, so it does not split a well-formed character.
    return text.substr(0, text.size() - rest.size());
}

std::string toUtf8(char32_t character) {
    if (character < 0x80) return std::string(1, static_cast<char>(character));
    const int tail = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    // The shift puts the length marker in the low byte. For 0x20AC the tail is 2: 0xE0 | 2 gives
    // E2, and the loop adds 82 and AC.
    std::string bytes(1, static_cast<char>(0xFF80 >> tail | character >> 6 * tail));
    for (int i = tail - 1; i >= 0; --i) bytes += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
    return bytes;
}

}  // namespace engine
