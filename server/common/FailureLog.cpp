#include "common/FailureLog.h"

#include <fmt/core.h>

#include <exception>
#include <set>
#include <utility>

namespace server {

namespace {

constexpr std::size_t kMostFailures = 64;

/// Every log there is, so that one timer tells what all of them have left out.
struct Logs {
    std::mutex lock;
    std::set<FailureLog*> all;
};

// Made before the first log, so that it goes after the last, also those that live until the program ends.
Logs& logs() {
    static Logs logs;
    return logs;
}

}  // namespace

FailureLog::FailureLog(Clock::duration between, std::FILE* out) : between_(between), out_(out) {
    Logs& known = logs();
    const std::lock_guard lock(known.lock);
    known.all.insert(this);
}

FailureLog::~FailureLog() {
    {
        Logs& known = logs();
        const std::lock_guard lock(known.lock);
        known.all.erase(this);
    }
    const std::lock_guard lock(lock_);
    tellLeftOut(Clock::now(), true);
}

void FailureLog::write(std::string_view line, Clock::time_point now) {
    const std::lock_guard lock(lock_);
    auto seen = seen_.find(line);
    if (seen != seen_.end() && now - seen->second.written < between_) {
        ++seen->second.left;
        return;
    }
    if (seen == seen_.end()) {
        if (seen_.size() >= kMostFailures) {
            std::erase_if(seen_, [&](const auto& other) {
                if (now - other.second.written < between_) return false;
                printLeftOut(other.first, other.second.left);
                return true;
            });
        }
        if (seen_.size() >= kMostFailures) {
            ++othersLeft_;
            return;
        }
        seen = seen_.emplace(std::string(line), Seen{}).first;
    }
    print(line, seen->second.left);
    seen->second = {now, 0};
}

void FailureLog::writeCaught(std::string_view line) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& failure) {
            write(fmt::format("{}: {}", line, failure.what()));
        } catch (...) {
            write(line);
        }
    } catch (...) {
        // Not even the line could be written, for want of memory most likely; the thread goes on without it.
    }
}

void FailureLog::writeLeftOut(Clock::time_point now) {
    const std::lock_guard lock(lock_);
    tellLeftOut(now, false);
}

void FailureLog::writeAllLeftOut(Clock::time_point now) {
    Logs& known = logs();
    const std::lock_guard lock(known.lock);
    for (FailureLog* log : known.all) log->writeLeftOut(now);
}

void FailureLog::print(std::string_view line, long left) {
    std::string text = fmt::format("vantrel-server: {}", line);
    if (left > 0) text += fmt::format("; {} more since the last such line were not logged", left);
    if (othersLeft_ > 0) text += fmt::format("; {} more of other kinds were not logged", othersLeft_);
    put(text + "\n");
    othersLeft_ = 0;
}

void FailureLog::tellLeftOut(Clock::time_point now, bool all) {
    for (auto& [line, seen] : seen_) {
        if (seen.left == 0 || (!all && now - seen.written < between_)) continue;
        printLeftOut(line, seen.left);
        seen = {now, 0};
    }
    if (othersLeft_ > 0)
        put(fmt::format("vantrel-server: {} more of other kinds were not logged\n", std::exchange(othersLeft_, 0)));
}

// Written once the while has passed without another line of the failure, which would have told the count.
void FailureLog::printLeftOut(std::string_view line, long left) {
    if (left == 0) return;
    put(fmt::format("vantrel-server: {} more since the last such line were not logged: {}\n", left, line));
}

// The log must not make its writer fail, which may be a loop's accepting or its timer, nor end the program as a log
// with counts still held ends.
void FailureLog::put(const std::string& text) noexcept { writeIfItCan(out_, text); }

void writeIfItCan(std::FILE* out, std::string_view text) noexcept {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

FailureLog& failedRequests() {
    static FailureLog log;
    return log;
}

namespace {

// Made as the program starts rather than as the first failure is named, which may be for want of memory in a catch
// that must not throw.
[[maybe_unused]] const FailureLog& requestsLogMadeAtStart = failedRequests();

}  // namespace

}  // namespace server
