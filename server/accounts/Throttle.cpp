#include "accounts/Throttle.h"

#include <fmt/core.h>

#include <algorithm>

#include "common/Refusal.h"

namespace server {
namespace {

using std::chrono::seconds;

/// Wrong passwords in a row on one account that are answered at once. Each after them waits twice as long as the
/// last, up to a minute: about 70 tries an hour.
constexpr int kFreeGuesses = 5;
constexpr seconds kFirstWait{1};
constexpr seconds kLongestWait{60};

/// What a try waits after so many wrong passwords in a row, when they are past the free ones.
Throttle::Time waitAfter(int failures) {
    return std::min<Throttle::Time>(kLongestWait, kFirstWait * (1 << std::min(failures - kFreeGuesses, 6)));
}

}  // namespace

Throttle::Throttle(const std::function<std::int64_t()>& serverClock) : clock_(fineClock(serverClock)) {}

void Throttle::admit(const Tries& tries, std::size_t underWay) {
    const Time now = clock_();
    const std::lock_guard lock(lock_);
    Failures counted;
    if (const auto failures = failures_.find(tries); failures != failures_.end()) {
        // A wait that ends further ahead than the last wrong password put it comes from a clock that has since been
        // set back: it ends as long after now as that password made it.
        Failures& kept = failures->second;
        if (kept.count >= kFreeGuesses) kept.until = std::min(kept.until, now + waitAfter(kept.count));
        counted = kept;
    }
    Time left = counted.until - now;
    // Tries are counted only once found wrong, so that right ones sent together are no guesses; until then those
    // under way count as the guesses they may be, or a crowd from many networks would have all its guesses checked
    // before the first of them made the account wait.
    const int mayFail = counted.count + static_cast<int>(std::min<std::size_t>(underWay, kFreeGuesses));
    if (left <= Time::zero() && underWay > 0 && mayFail >= kFreeGuesses) left = waitAfter(mayFail);
    // Rounded up, so that the wait never reads as over while it lasts.
    require(left <= Time::zero(), fmt::format("尝试次数过多,还需等待{}秒", std::chrono::ceil<seconds>(left).count()));
}

void Throttle::fail(const Tries& tries) {
    const Time now = clock_();
    const std::lock_guard lock(lock_);
    Failures& failures = failures_[tries];
    if (++failures.count >= kFreeGuesses) failures.until = now + waitAfter(failures.count);
}

void Throttle::forgive(const Tries& tries) {
    const std::lock_guard lock(lock_);
    failures_.erase(tries);
}

}  // namespace server
