#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "common/FineClock.h"

namespace server {

/// Slows down the guessing of one account's password. After a few wrong passwords in a row each further try waits
/// twice as long as the one before, up to a minute. The tries from the networks where the account has lately played
/// count apart from all others, so that a stranger's guesses make only strangers wait, not the owner. It counts on a
/// clock finer than the server's own: on a clock of whole seconds a wait of one second would end at the next tick,
/// perhaps a moment after it began.
class Throttle {
public:
    using Time = FineTime;

    /// Whose tries of which account they are.
    struct Tries {
        /// The full account name.
        std::string account;
        /// From a network where the account has lately played, rather than from anywhere else.
        bool isOwners = false;

        auto operator<=>(const Tries&) const = default;
    };

    /// On the server's clock, which tests and hosts may drive in whole seconds, or else on the system's clock, from
    /// which the server's own is read.
    explicit Throttle(const std::function<std::int64_t()>& serverClock);

    /// Refuses a try that comes too soon after wrong passwords among those tries. `underWay` more of their passwords
    /// are still being checked: each may yet be told wrong, so a try that would make more than the free ones, or come
    /// beside one past them, is refused with the wait they would bring.
    void admit(const Tries& tries, std::size_t underWay = 0);
    /// A wrong password: counts, and makes the next of those tries wait once there are a few in a row.
    void fail(const Tries& tries);
    /// The right password: those tries start afresh.
    void forgive(const Tries& tries);

private:
    /// The wrong passwords in a row on one account, and until when its next try has to wait.
    struct Failures {
        int count = 0;
        Time until{0};
    };

    std::function<Time()> clock_;
    std::mutex lock_;
    /// Only of accounts that exist, until their right password.
    std::map<Tries, Failures> failures_;
};

}  // namespace server
