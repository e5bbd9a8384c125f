#include "admission/GameTurns.h"

#include <time.h>

#include "core/FailureLog.h"

namespace server {
namespace {

/// The most quiet networks, and the most quiet addresses, whose standings are kept, about.
constexpr std::size_t kMostRemembered = 1 << 14;

}  // namespace

GameTurns::Cost GameTurns::threadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

GameTurns::GameTurns(std::function<Cost()> spent)
    : spent_(std::move(spent)),
      order_(FairOrder::keepingQuiet(kQuantum.count(), kMostRemembered)),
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
        waiting_[client.address].push_back(std::move(work));
        order_.arrive(client);
    }
    arrived_.notify_one();
}

std::size_t GameTurns::remembered() {
    const std::lock_guard lock(lock_);
    return order_.remembered();
}

void GameTurns::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !order_.empty(); });
        if (stopping_) return;
        const Holder client = order_.take();
        const auto waiting = waiting_.find(client.address);
        std::function<void()> work = std::move(waiting->second.front());
        waiting->second.pop_front();
        if (waiting->second.empty()) waiting_.erase(waiting);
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
        order_.charge(client, cost.count());
        order_.finish(client);
    }
}

}  // namespace server
