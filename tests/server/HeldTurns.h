#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/// Holds up the game's turns: every turn reads the server's clock, and while held, the one that does so waits there
/// until the test lets it go. The waits are bounded only so that a test that fails while it holds them still ends: a
/// loaded machine may take many seconds to bring in what a test sends meanwhile, and a turn that went on by itself
/// would let the requests behind it run.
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
    /// Whether a turn has come to wait within half a minute.
    bool awaitHeldOne() {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return waiting_ > 0; });
    }
    /// The thread that came to wait last.
    std::thread::id waiter() {
        const std::lock_guard lock(lock_);
        return waiter_;
    }
    void pass() {
        std::unique_lock lock(lock_);
        ++waiting_;
        if (isHeld_) waiter_ = std::this_thread::get_id();
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::minutes(2), [this] { return !isHeld_; });
        --waiting_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool isHeld_ = false;
    int waiting_ = 0;
    std::thread::id waiter_;
};
