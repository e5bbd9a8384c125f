#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

/// Holds up the game's turns: every turn reads the server's clock, and while held, the one that does so waits there.
class HeldTurns {
public:
    void hold() {
        const std::lock_guard lock(lock_);
        isHeld_ = true;
    }
    void letGo() {
        const std::lock_guard lock(lock_);
        isHeld_ = false;
        changed_.notify_all();
    }
    /// Whether a turn has come to wait within a few seconds.
    bool awaitHeldOne() {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return waiting_ > 0; });
    }
    void pass() {
        std::unique_lock lock(lock_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !isHeld_; });
        --waiting_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool isHeld_ = false;
    int waiting_ = 0;
};
