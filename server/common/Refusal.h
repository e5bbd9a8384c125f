#pragma once

#include <stdexcept>

namespace server {

/// The "return_code" of a refusal. Not 1, which in a login reply starts the tutorial.
inline constexpr int kRefused = 2;

/// Turns a request down with a text for the player. Whatever the request had changed by then is undone.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void require(bool condition, const std::string& otherwise) {
    if (!condition) throw Refusal(otherwise);
}

}  // namespace server
