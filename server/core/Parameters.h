#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server {

/// The values of a query or a form. The accessors refuse the request when a value is missing or malformed.
class Parameters {
public:
    static constexpr std::size_t kLongestText = 128;

    Parameters() = default;
    /// Reads "a=1&b=2" with its escapes. Of a repeated key the first value counts.
    explicit Parameters(std::string_view encoded);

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
