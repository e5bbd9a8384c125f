#include "admission/GameTurns.h"

#include <time.h>

#include <optional>

#include "common/FailureLog.h"

namespace server {
namespace {

/// The most quiet networks, and the most quiet addresses, whose charges are kept, about.
constexpr std::size_t kMostRemembered = 1 << 14;

}  // namespace

GameTurns::Cost GameTurns::threadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

GameTurns::GameTurns(std::function<Cost()> spent)
    : spent_(std::move(spent)),
      waiting_(FairOrder::keepingQuiet(kQuantum.count(), kMostRemembered)),
      worker_([this] { run(); }) {}

GameTurns::~GameTurns() {
    {
        const std::lock_guard lock(lock_);
        stopping_ = true;
    }
    arrived_.notify_one();
    worker_.join();
}

void GameTurns::post(const ClientKey& client, std::function<void()> work) {
    {
        const std::lock_guard lock(lock_);
        waiting_.push(client, std::move(work));
    }
    arrived_.notify_one();
}

std::size_t GameTurns::remembered() {
    const std::lock_guard lock(lock_);
    return waiting_.remembered();
}

GameTurns::Cost GameTurns::timeSpent() noexcept {
    try {
        return spent_();
    } catch (...) {
        failedRequests().writeCaught("the worker's time could not be told");
        return {};
    }
}

// A turn taken is always charged and finished: neither needs memory. Only taking one may fail for want of it, before
// anything has changed, and then the request waits for memory to come back.
void GameTurns::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        std::optional<FairQueue<std::function<void()>>::Turn> turn;
        try {
            turn = waiting_.take();
        } catch (...) {
            failedRequests().writeCaught("a request's turn could not be taken");
            arrived_.wait_for(lock, kRetry, [this] { return stopping_; });
            continue;
        }
        lock.unlock();
        const Cost start = timeSpent();
        try {
            turn->item();
        } catch (...) {
            // The work answers its own failures; what gets past it, as its answer itself failing, ends that request
            // alone.
            failedRequests().writeCaught("a request failed");
        }
        turn->item = nullptr;
        const Cost cost = timeSpent() - start;
        lock.lock();
        waiting_.charge(turn->holder, cost.count());
        waiting_.finish(turn->holder);
    }
}

}  // namespace server
