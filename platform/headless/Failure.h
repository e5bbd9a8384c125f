#pragma once

#include <fmt/core.h>

#include <stdexcept>

/// Ends a script, test or benchmark with a line for whoever runs it. It is never thrown through the game's own code.
struct Failure : std::runtime_error {
    using runtime_error::runtime_error;
};

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Failure(fmt::format(format, std::forward<Args>(args)...));
}
