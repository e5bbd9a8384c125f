#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

/// Names each failure on stderr at most once in a while. A failure that repeats, as every request that writes does
/// while the disk is full, would otherwise bury the rest of the log in lines that say the same; the next line of the
/// same failure says how many were left out before it. A failure that says something else is written at once. Any
/// thread may write.
class FailureLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit FailureLog(Clock::duration between = std::chrono::seconds(1), std::FILE* out = stderr)
        : between_(between), out_(out) {}

    /// The line without the program's name; the time is for tests.
    void write(std::string_view line, Clock::time_point now = Clock::now());

private:
    struct Seen {
        Clock::time_point written;
        long left = 0;
    };

    std::mutex lock_;
    const Clock::duration between_;
    std::FILE* const out_;
    /// By line, for as many failures as a server has reasons to fail; past that the quietest are forgotten.
    std::map<std::string, Seen, std::less<>> seen_;
    /// Lines left out while every place above held a failure written within the while.
    long othersLeft_ = 0;
};

/// Requests that failed unexpectedly, wherever they ran: while the disk is full they all fail alike.
FailureLog& failedRequests();

}  // namespace server
