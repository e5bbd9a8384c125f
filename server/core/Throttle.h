#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "core/FineClock.h"

namespace server {

/// Slows down the guessing of one account's password. After a few wrong passwords in a row each further try waits
/// twice as long as the one before, up to a minute. It counts on a clock finer than the server's own: on a clock of
/// whole seconds a wait of one second would end at the next tick, perhaps a moment after it began.
class Throttle {
public:
    using Time = FineTime;

    /// On the server's clock, which tests and hosts may drive in whole seconds, or else on the system's clock, from
    /// which the server's own is read.
    explicit Throttle(const std::function<std::int64_t()>& serverClock);

    /// Refuses a try on the account that comes too soon after wrong passwords. `underWay` more of its passwords are
    /// still being checked: each may yet be told wrong, so a try that would make more than the free ones, or come
    /// beside one past them, is refused with the wait they would bring.
    void admit(const std::string& name, std::size_t underWay = 0);
    /// A wrong password: counts, and makes the next tries wait once there are a few in a row.
    void fail(const std::string& name);
    /// The right password: the account starts afresh.
    void forgive(const std::string& name);

private:
    /// The wrong passwords in a row on one account, and until when its next try has to wait.
    struct Failures {
        int count = 0;
        Time until{0};
    };

    std::function<Time()> clock_;
    std::mutex lock_;
    /// By full account name; only accounts that exist, until their right password.
    std::map<std::string, Failures> failures_;
};

}  // namespace server
