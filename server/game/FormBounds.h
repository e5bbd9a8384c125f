#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Config;
class Parameters;

/// What the game sends for each method at most, so that the front refuses a larger form before it reads it or the
/// game's worker sees it: the body of the method's form, and the one field that it takes longer than the others.
class FormBounds {
public:
    explicit FormBounds(const Config& config);

    /// The largest body of any method's form.
    std::size_t largestBody() const { return largestBody_; }
    /// The largest body of the method's form; of an unknown method, that of a form without a long field.
    std::size_t largestBody(std::string_view method) const;
    /// The refusal, in the game's words, of the form's long field when it is longer than its method takes.
    std::optional<std::string> overlongField(const Parameters& form) const;

private:
    struct Bound {
        std::string key;
        std::size_t longest = 0;
    };

    std::map<std::string, Bound, std::less<>> longFields_;
    std::size_t largestBody_ = 0;
};

}  // namespace server
