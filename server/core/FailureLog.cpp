/*
 * Writes a failure line at once the first time and then at most once per interval, counting the
 * repeats held back so that the next line written can report them.
 */
#include "core/FailureLog.h"

#include <fmt/core.h>

namespace server {

namespace {

constexpr std::size_t kMostFailures = 64;

}  // namespace

void FailureLog::write(std::string_view line, Clock::time_point now) {
    const std::lock_guard lock(lock_);
    auto seen = seen_.find(line);
    // With an interval of one second, a line sent at 0, 0.4, 0.9 and 1.2 s is written at 0 and at
    // 1.2, the latter with "2 more".
    if (seen != seen_.end() && now - seen->second.written < between_) {
        ++seen->second.left;
        return;
    }
    if (seen == seen_.end()) {
        if (seen_.size() >= kMostFailures)
            std::erase_if(seen_, [&](const auto& other) { return now - other.second.written >= between_; });
        if (seen_.size() >= kMostFailures) {
            ++othersLeft_;
            return;
        }
        seen = seen_.emplace(std::string(line), Seen{}).first;
    }
    std::string text = fmt::format("vantrel-server: {}", line);
    if (seen->second.left > 0)
        text += fmt::format("; {} more since the last such line were not logged", seen->second.left);
    if (othersLeft_ > 0) text += fmt::format("; {} more of other kinds were not logged", othersLeft_);
    fmt::print(out_, "{}\n", text);
    std::fflush(out_);
    seen->second = {now, 0};
    // Whichever line is written next reports this count, so it starts over.
    othersLeft_ = 0;
}

FailureLog& failedRequests() {
    static FailureLog log;
    return log;
}

}  // namespace server
