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
/// same failure says how many were left out before it, and so does a line of its own once the while has passed with
/// none, so that the last of a burst is counted too. A failure that says something else is written at once. Any
/// thread may write.
class FailureLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit FailureLog(Clock::duration between = std::chrono::seconds(1), std::FILE* out = stderr);
    /// Writes the counts that it still holds.
    ~FailureLog();
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    /// The line without the program's name; the time is for tests.
    void write(std::string_view line, Clock::time_point now = Clock::now());
    /// Within a catch block: the line, with what the failure being handled says if it tells anything. It throws
    /// nothing, so that the last catch of a thread stays the last.
    void writeCaught(std::string_view line) noexcept;
    /// Writes the counts of lines left out of each failure whose while has passed since its last line.
    void writeLeftOut(Clock::time_point now = Clock::now());
    /// The same for every log there is. The server calls it once a second.
    static void writeAllLeftOut(Clock::time_point now = Clock::now());

private:
    struct Seen {
        Clock::time_point written;
        long left = 0;
    };

    /// Under the lock: the line and the counts of those left out before it.
    void print(std::string_view line, long left);
    /// Under the lock: the count of a failure's lines left out since its last, if any.
    void printLeftOut(std::string_view line, long left);
    /// Under the lock: the counts of the failures whose while has passed, or of all of them.
    void tellLeftOut(Clock::time_point now, bool all);
    /// Under the lock: writes the text as it is, if it can.
    void put(const std::string& text) noexcept;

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

/// Writes the text to the file as it is, if it can: a line that the file cannot take, as on a full disk or past a
/// limit on the size of a file, is lost, and its writer goes on, which may be the server as it starts.
void writeIfItCan(std::FILE* out, std::string_view text) noexcept;

}  // namespace server
