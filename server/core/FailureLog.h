#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

namespace server {

/// Names one kind of failure on stderr, at most once in a while. A failure that repeats, as every request that writes
/// does while the disk is full, would otherwise bury the rest of the log in lines that say the same; the next line that
/// is written says how many were left out before it. Any thread may write.
class FailureLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit FailureLog(Clock::duration between = std::chrono::seconds(1), std::FILE* out = stderr)
        : between_(between), out_(out) {}

    /// The line without the program's name; the time is for tests.
    void write(std::string_view line, Clock::time_point now = Clock::now());

private:
    std::mutex lock_;
    const Clock::duration between_;
    std::FILE* const out_;
    std::optional<Clock::time_point> lastWritten_;
    long left_ = 0;
};

/// Requests that failed unexpectedly, wherever they ran: while the disk is full they all fail alike.
FailureLog& failedRequests();

}  // namespace server
