#include "admission/GameTurns.h"

#include <time.h>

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

void GameTurns::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        auto [client, work] = waiting_.take();
        lock.unlock();
        const Cost start = spent_();
        try {
            work();
        } catch (...) {
            // The work answers its own failures; what gets past it, as its answer itself failing, ends that request
            // alone.
            failedRequests().writeCaught("a request failed");
        }
        work = nullptr;
        const Cost cost = spent_() - start;
        lock.lock();
        waiting_.charge(client, cost.count());
        waiting_.finish(client);
    }
}

}  // namespace server
