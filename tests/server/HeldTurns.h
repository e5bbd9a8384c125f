#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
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
        releaseWaiting();
    }
    /// Lets go the turns that wait now and holds the next ones, with no gap between for a busy thread to go through.
    void letGoAndHoldOn() {
        const std::lock_guard lock(lock_);
        releaseWaiting();
    }
    /// Whether a turn has come to wait since the last letting go, within half a minute.
    bool awaitHeldOne() {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return heldNow_ > 0; });
    }
    /// The thread that came to wait last.
    std::thread::id waiter() {
        const std::lock_guard lock(lock_);
        return waiter_;
    }
    void pass() {
        std::unique_lock lock(lock_);
        if (!isHeld_) return;
        const std::uint64_t round = releases_;
        ++heldNow_;
        waiter_ = std::this_thread::get_id();
        changed_.notify_all();
        if (!changed_.wait_for(lock, std::chrono::minutes(2), [&] { return releases_ != round; })) --heldNow_;
    }

private:
    void releaseWaiting() {
        ++releases_;
        heldNow_ = 0;
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool isHeld_ = false;
    /// Counts the lettings go, so that a waiter knows its own from a hold that came after it.
    std::uint64_t releases_ = 0;
    int heldNow_ = 0;
    std::thread::id waiter_;
};
