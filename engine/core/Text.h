#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

// Numbers in text and UTF-8. Nothing here depends on the locale, and nothing fails. To write, use fmt::format.
namespace engine {

/// The number at the start of the text, blanks skipped; 0 when there is none. "12.7kg" is 12 as an integer.
int toInt(std::string_view text);
double toDouble(std::string_view text);
inline float toFloat(std::string_view text) { return static_cast<float>(toDouble(text)); }

/// The pieces between any of the separators, empty ones left out.
std::vector<std::string_view> split(std::string_view text, std::string_view separators);

/// Everything but letters, digits and "-._~" as %XX.
std::string percentEncode(std::string_view text);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Takes one character off the front of a text that is not empty. A bad byte gives kReplacementCharacter.
char32_t takeCharacter(std::string_view& text);
size_t characterCount(std::string_view text);
std::string_view firstCharacters(std::string_view text, size_t count);
std::string toUtf8(char32_t character);

}  // namespace engine
