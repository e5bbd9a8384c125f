/*
 * Filters log lines by one shared threshold. A failed verify first logs its place as a warning,
 * then shows the same text through the current host.
 */
#include "core/Log.h"

#include <atomic>
#include <cstdio>

#include "core/Host.h"

namespace engine {
namespace {

std::atomic<LogLevel> threshold = LogLevel::Warning;

/// "bool Panel::init(int)" gives "init".
std::string_view bareName(std::string_view signature) {
    // When no colon or blank is left, find_last_of gives npos, and adding 1 wraps to 0, which
    // keeps the whole name.
    signature = signature.substr(0, signature.find('('));
    return signature.substr(signature.find_last_of(": ") + 1);
}

}  // namespace

void setLogLevel(LogLevel level) { threshold = level; }

void writeLog(LogLevel level, std::string_view line) {
    // A view need not end in a zero byte, so its length is passed along.
    if (level >= threshold) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

bool verify(bool condition, std::source_location where) {
    if (condition) return true;
    std::string_view file = where.file_name();
    while (file.starts_with("../")) file.remove_prefix(3);
    const std::string text = fmt::format("{} function:{} line:{}", file, bareName(where.function_name()), where.line());
    logWarning("{}: {}", kAssertionTitle, text);
    Host::current().showAlert(std::string(kAssertionTitle), text);
    return false;
}

}  // namespace engine
