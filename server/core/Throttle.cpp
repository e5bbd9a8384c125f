#include "core/Throttle.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/Refusal.h"

namespace server {
namespace {

using std::chrono::seconds;

/// Wrong passwords in a row on one account that are answered at once. Each after them waits twice as long as the
/// last, up to a minute: about 70 tries an hour.
constexpr int kFreeGuesses = 5;
constexpr seconds kFirstWait{1};
constexpr seconds kLongestWait{60};

}  // namespace

Throttle::Throttle(const std::function<std::int64_t()>& serverClock) : clock_(fineClock(serverClock)) {}

void Throttle::admit(const std::string& name) {
    const Time now = clock_();
    const std::lock_guard lock(lock_);
    const auto failures = failures_.find(name);
    if (failures == failures_.end()) return;
    // Rounded up, so that the wait never reads as over while it lasts.
    const Time left = failures->second.until - now;
    require(left <= Time::zero(), fmt::format("尝试次数过多,还需等待{}秒", std::chrono::ceil<seconds>(left).count()));
}

void Throttle::fail(const std::string& name) {
    const Time now = clock_();
    const std::lock_guard lock(lock_);
    // Counted only once the password is found wrong, so that right ones sent together are no guesses. Wrong ones sent
    // together may all be checked before the first is counted, but no more of them than the hashing threads take in.
    Failures& failures = failures_[name];
    if (++failures.count >= kFreeGuesses) {
        failures.until =
            now + std::min<Time>(kLongestWait, kFirstWait * (1 << std::min(failures.count - kFreeGuesses, 6)));
    }
}

void Throttle::forgive(const std::string& name) {
    const std::lock_guard lock(lock_);
    failures_.erase(name);
}

}  // namespace server
