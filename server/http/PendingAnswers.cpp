/*
 * Counts the answers still owed: begin() adds one, letting go of its last copy removes it, and
 * awaitNone() blocks until none remain.
 */
#include "http/PendingAnswers.h"

namespace server {

PendingAnswer PendingAnswers::begin() {
    const std::lock_guard lock(lock_);
    ++count_;
    return std::make_shared<AtLastRelease>([this] {
        const std::lock_guard lock(lock_);
        if (--count_ == 0) none_.notify_all();
    });
}

void PendingAnswers::awaitNone() {
    std::unique_lock lock(lock_);
    none_.wait(lock, [this] { return count_ == 0; });
}

}  // namespace server
