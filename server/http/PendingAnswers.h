#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace server {

/// Runs its action when the last one holding it lets go, on whichever thread that is.
class AtLastRelease {
public:
    explicit AtLastRelease(std::function<void()> action) : action_(std::move(action)) {}
    ~AtLastRelease() { action_(); }
    AtLastRelease(const AtLastRelease&) = delete;
    AtLastRelease& operator=(const AtLastRelease&) = delete;

private:
    std::function<void()> action_;
};
using PendingAnswer = std::shared_ptr<AtLastRelease>;

/// Counts the answers still owed to connections, so that the front outlives the work that will answer them.
class PendingAnswers {
public:
    /// Held for as long as the answer may still come.
    PendingAnswer begin();
    void awaitNone();

private:
    std::mutex lock_;
    std::condition_variable none_;
    int count_ = 0;
};

}  // namespace server
