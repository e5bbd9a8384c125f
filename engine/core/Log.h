#pragma once

#include <fmt/core.h>

#include <source_location>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Warning };

/// Lines below this level are dropped; the default is Warning.
void setLogLevel(LogLevel level);
/// Writes one line to standard error. Any thread may call it.
void writeLog(LogLevel level, std::string_view line);

template <class... Args>
void logDebug(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

inline constexpr std::string_view kAssertionTitle = "Assert error";

/// Shows the "Assert error" box with the caller's file, function and line when the condition is false, and carries on.
/// Gives the condition back: `if (!verify(animation != nullptr)) return;`
bool verify(bool condition, std::source_location where = std::source_location::current());

}  // namespace engine
