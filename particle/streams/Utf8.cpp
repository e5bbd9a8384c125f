/*
 * Converts between UTF-8 and 16-bit units and hashes either form. Decoding goes through takeUnit,
 * which moves the caller's pointer past one character, so the loops end when it reaches the
 * terminator.
 */
#include "streams/Utf8.h"

namespace particle {
namespace {

constexpr uint32_t kHashFactor = 31;

/// The six bits of a continuation byte. It stays on the terminator of a text that was cut short.
int takeContinuation(const char*& text) { return *text ? *text++ & 0x3F : 0; }

char16_t takeUnit(const char*& text) {
    const auto lead = static_cast<uint8_t>(*text++);
    if (lead < 0x80) return lead;
    const int second = takeContinuation(text);
    // Bit 0x20 of the lead tells three bytes from two: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
    if (!(lead & 0x20)) return static_cast<char16_t>((lead & 0x1F) << 6 | second);
    return static_cast<char16_t>((lead & 0x0F) << 12 | second << 6 | takeContinuation(text));
}

int encodedSize(char16_t unit) { return unit >= 0x800 ? 3 : unit >= 0x80 || unit == 0 ? 2 : 1; }

}  // namespace

uint32_t UTF8CharHashCode(const char* bytes, int count) {
    uint32_t hash = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed. For ASCII this equals
    // UTF8Hash, but not beyond: C3 A9 gives 195 * 31 + 169 = 6214 here and 233 there.
    for (int i = 0; i < count; ++i) hash = hash * kHashFactor + static_cast<uint8_t>(bytes[i]);
    return hash;
}

uint32_t UTF8Hash(const char* text) {
    uint32_t hash = 0;
    while (*text) hash = hash * kHashFactor + takeUnit(text);
    return hash;
}

int UTF8Len(const char* text) { return static_cast<int>(UTF2Unicode(text).size()); }

void ConvertUtf8(const char* text, char16_t* units) {
    while (*text) *units++ = takeUnit(text);
}

std::u16string UTF2Unicode(const char* text) {
    std::u16string units;
    while (*text) units += takeUnit(text);
    return units;
}

bool UTF8Comp(const char* a, const char* b) { return UTF2Unicode(a) == UTF2Unicode(b); }

int UTF8CharLen(const char16_t* units, int count) {
    int size = 0;
    for (int i = 0; i < count; ++i) size += encodedSize(units[i]);
    return size;
}

char* Unicode2UTF8(const char16_t* units, int count, char* output) {
    constexpr int kLeadMarks[] = {0x00, 0xC0, 0xE0};
    char* next = output;
    for (int i = 0; i < count; ++i) {
        // The count of following bytes picks the lead mark and the shifts: 0x4F60 has two, giving
        // E0 | 4, then 80 | 3D, then 80 | 20, which is E4 BD A0.
        int following = encodedSize(units[i]) - 1;
        *next++ = static_cast<char>(kLeadMarks[following] | units[i] >> 6 * following);
        while (following-- > 0) *next++ = static_cast<char>(0x80 | (units[i] >> 6 * following & 0x3F));
    }
    *next = '\0';
    return output;
}

}  // namespace particle
