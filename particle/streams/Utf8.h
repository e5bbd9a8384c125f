#pragma once

#include <cstdint>
#include <string>

// Texts end with a 0 byte; units are the 16-bit code units of the basic plane. Continuation bytes are not checked.
namespace particle {

/// The hash of raw bytes, by which the package's entries are found.
uint32_t UTF8CharHashCode(const char* bytes, int count);
/// The hash of a text's units, by which effects are found.
uint32_t UTF8Hash(const char* text);

/// The number of characters.
int UTF8Len(const char* text);
/// Writes `UTF8Len(text)` units and no terminator.
void ConvertUtf8(const char* text, char16_t* units);
std::u16string UTF2Unicode(const char* text);
/// Whether both texts decode to the same units.
bool UTF8Comp(const char* a, const char* b);

/// The bytes that `Unicode2UTF8` needs for the units, without its terminator.
int UTF8CharLen(const char16_t* units, int count);
/// Encodes the units and a 0 byte into `output` and returns it. The unit 0 takes two bytes, so that it ends no text.
char* Unicode2UTF8(const char16_t* units, int count, char* output);

}  // namespace particle
