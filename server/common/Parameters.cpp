/*
 * Decodes form-encoded text and checks its values. One walk cuts the text into pairs for a visit,
 * which stores them all for the constructor or stops at the first match for a single lookup.
 * Values are kept unescaped but unchecked; the accessors check them at each read and throw a
 * Refusal.
 */
#include "common/Parameters.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "common/Refusal.h"

namespace server {
namespace {

// The whole text must be the number: "12a" is read only up to the letter and fails, as do an empty
// text and an overflow.
template <class Number>
bool parseWhole(std::string_view digits, Number& value, int base) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size();
}

std::string unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        // A percent sign without two hexadecimal digits after it stands for itself, as in "5%" or
        // "%zz".
        if (text[i] == '%' && i + 2 < text.size() && parseWhole(text.substr(i + 1, 2), byte, 16)) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

/// Takes one character off the front of the text; 0 for a malformed one.
char32_t takeCharacter(std::string_view& text) {
    // Indexed by the count of leading one bits, which is 0 for ASCII. A character written longer
    // than it needs, as C0 80, falls below its bound and is malformed.
    constexpr char32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = std::countl_one(lead);
    if (length == 1 || length > 4 || length > text.size()) return 0;
    // Keeps the lead byte's own bits: for E4 BD A0 the code goes from 4 to 0x13D to 0x4F60.
    char32_t code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xc0) != 0x80) return 0;
        code = code << 6 | (text[i] & 0x3f);
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
    const bool isSurrogate = code >= 0xd800 && code <= 0xdfff;
    return code < kLowestOfLength[length] || code > 0x10ffff || isSurrogate ? 0 : code;
}

/// Hands each field that has a value to the visit, its key unescaped and its value as it stands, while the visit asks
/// for more.
template <class Visit>
void forEachField(std::string_view encoded, const Visit& visit) {
    while (!encoded.empty()) {
        const std::string_view pair = encoded.substr(0, encoded.find('&'));
        // The last pair has no '&' after it, so its size plus one would pass the end.
        encoded.remove_prefix(std::min(pair.size() + 1, encoded.size()));
        const auto equals = pair.find('=');
        if (equals != pair.npos && !visit(unescape(pair.substr(0, equals)), pair.substr(equals + 1))) return;
    }
}

}  // namespace

int characterCount(std::string_view text) {
    int count = 0;
    for (; !text.empty(); ++count) {
        // A malformed character comes as 0, below the space like a control character, so one
        // comparison finds both.
        if (takeCharacter(text) < ' ') return -1;
    }
    return count;
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        // A NUL is well formed but would come back as 0, the sign of a malformed character, so it
        // is passed over first.
        if (text.front() == '\0') {
            text.remove_prefix(1);
        } else if (takeCharacter(text) == 0) {
            return false;
        }
    }
    return true;
}

Parameters::Parameters(std::string_view encoded) {
    forEachField(encoded, [this](std::string key, std::string_view value) {
        values_.emplace(std::move(key), unescape(value));
        return true;
    });
}

std::size_t Parameters::fieldCount(std::string_view encoded) {
    // Counts separators, so "a=1&&b=2" holds 3.
    return encoded.empty() ? 0 : std::ranges::count(encoded, '&') + 1;
}

std::string Parameters::first(std::string_view encoded, std::string_view key) {
    std::string found;
    forEachField(encoded, [&](const std::string& name, std::string_view value) {
        if (name != key) return true;
        found = unescape(value);
        return false;
    });
    return found;
}

const std::string& Parameters::text(const std::string& key, std::size_t longest) const {
    const auto found = values_.find(key);
    require(found != values_.end(), "缺少参数 " + key);
    // The bound is in bytes: 128 hold at most 42 characters of three bytes each.
    require(found->second.size() <= longest, tooLong(key));
    require(characterCount(found->second) >= 0, "参数 " + key + " 含有非法字符");
    return found->second;
}

int Parameters::number(const std::string& key) const {
    int value = 0;
    // A minus sign is read, a plus sign is not.
    require(parseWhole(text(key), value, 10), "参数 " + key + " 不是整数");
    return value;
}

int Parameters::number(const std::string& key, int lowest, int highest) const {
    const int value = number(key);
    require(value >= lowest && value <= highest, "参数 " + key + " 超出范围");
    return value;
}

std::string Parameters::raw(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? "" : found->second;
}

}  // namespace server
