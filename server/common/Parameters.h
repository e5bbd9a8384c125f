#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server {

/// The values of a query or a form. The accessors refuse the request when a value is missing or malformed.
class Parameters {
public:
    static constexpr std::size_t kLongestText = 128;
    /// The most fields of a form that the game sends: its login's 16; a game request has at most 15, the account's
    /// and the device's among them.
    static constexpr std::size_t kMostFields = 16;
    /// What a form of the game holds but for a field that its method takes longer, as a GET carries it in a request
    /// line.
    static constexpr std::size_t kLongestForm = 8 << 10;

    Parameters() = default;
    /// Reads "a=1&b=2" with its escapes. Of a repeated key the first value counts.
    explicit Parameters(std::string_view encoded);

    /// How many fields an encoded form holds, empty ones too, without reading them.
    static std::size_t fieldCount(std::string_view encoded);
    /// The first value of a key in an encoded form, without reading the other values; empty when missing.
    static std::string first(std::string_view encoded, std::string_view key);
    /// The refusal of a text longer than its bound.
    static std::string tooLong(const std::string& key) { return "参数 " + key + " 过长"; }

    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    /// Valid UTF-8 without control characters; may be empty.
    const std::string& text(const std::string& key, std::size_t longest = kLongestText) const;
    int number(const std::string& key) const;
    int number(const std::string& key, int lowest, int highest) const;
    /// Unchecked, and empty when missing.
    std::string raw(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};

/// The number of characters in a UTF-8 text, or -1 if it is malformed or holds a control character.
int characterCount(std::string_view text);
/// Whether a text is well-formed UTF-8; control characters are.
bool isUtf8(std::string_view text);

}  // namespace server
