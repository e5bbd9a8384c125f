#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

/// Stands in the way of the server's slow hashes, through its beforeHash setting: lets them pass, holds them until
/// let go, slows each down, or fails the next one.
class HeldHashes {
public:
    using Duration = std::chrono::milliseconds;

    std::function<void()> hook() {
        return [this] { pass(); };
    }

    /// Holds every hash from now on until let go, or until that many have arrived, or at most `longest`.
    void hold(int arrivals = 1 << 20, Duration longest = std::chrono::seconds(10)) {
        const std::lock_guard lock(lock_);
        isHeld_ = true;
        releasedAt_ = arrived_ + arrivals;
        longest_ = longest;
    }
    void letGo() {
        const std::lock_guard lock(lock_);
        isHeld_ = false;
        changed_.notify_all();
    }
    /// Each hash takes that much longer, without holding a processor.
    void slowDown(Duration extra) {
        const std::lock_guard lock(lock_);
        extra_ = extra;
    }
    /// With what the libraries throw, or else with what is no std::exception.
    void failNext(bool withStdException = true) {
        const std::lock_guard lock(lock_);
        failsNext_ = withStdException ? Failure::kStdException : Failure::kOther;
    }

    /// Waits until that many hashes have arrived in all, or a few seconds have passed; gives how many arrived.
    int awaitArrivals(int count) {
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return arrived_ >= count; });
        return arrived_;
    }
    int arrived() {
        const std::lock_guard lock(lock_);
        return arrived_;
    }

private:
    void pass() {
        std::unique_lock lock(lock_);
        ++arrived_;
        changed_.notify_all();
        switch (std::exchange(failsNext_, Failure::kNone)) {
            case Failure::kNone: break;
            case Failure::kStdException: throw std::runtime_error("the test failed this hash");
            case Failure::kOther: throw 0;
        }
        changed_.wait_for(lock, longest_, [&] { return !isHeld_ || arrived_ >= releasedAt_; });
        const Duration extra = extra_;
        lock.unlock();
        std::this_thread::sleep_for(extra);
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool isHeld_ = false;
    enum class Failure { kNone, kStdException, kOther } failsNext_ = Failure::kNone;
    int arrived_ = 0;
    int releasedAt_ = 0;
    Duration longest_{0};
    Duration extra_{0};
};
