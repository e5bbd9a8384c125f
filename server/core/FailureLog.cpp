#include "core/FailureLog.h"

#include <fmt/core.h>

namespace server {

void FailureLog::write(std::string_view line, Clock::time_point now) {
    const std::lock_guard lock(lock_);
    if (lastWritten_ && now - *lastWritten_ < between_) {
        ++left_;
        return;
    }
    lastWritten_ = now;
    if (left_ == 0) {
        fmt::print(out_, "vantrel-server: {}\n", line);
    } else {
        fmt::print(out_, "vantrel-server: {}; {} more since the last such line were not logged\n", line, left_);
    }
    std::fflush(out_);
    left_ = 0;
}

FailureLog& failedRequests() {
    static FailureLog log;
    return log;
}

}  // namespace server
