#include "core/HashPool.h"

#include <algorithm>

#include "core/FailureLog.h"

namespace server {
namespace {

// What the work does not catch would end the program; it is reported as a failed request was.
void runGuarded(const HashPool::Work& work) {
    try {
        work();
    } catch (...) {
        failedRequests().writeCaught("a request failed");
    }
}

/// The work under way on this thread, until it gives its place back.
thread_local struct {
    const HashPool* pool = nullptr;
    const std::string* client = nullptr;
} running;

}  // namespace

std::size_t HashPool::defaultThreads(unsigned processors) {
    const std::size_t half = processors / 2;
    return std::max<std::size_t>({1, std::min<std::size_t>(2, half), std::min<std::size_t>(processors / 4, half)});
}

HashPool::HashPool(std::size_t threads, std::size_t mostWaiting, std::size_t mostEach)
    : mostWaiting_(mostWaiting), mostEach_(mostEach) {
    for (std::size_t thread = 0; thread < threads; ++thread) threads_.emplace_back([this] { serve(); });
}

HashPool::~HashPool() { stop(); }

bool HashPool::submit(const std::string& client, Work work, Work dropped) {
    {
        const std::lock_guard lock(lock_);
        if (isStopping_ || unfinished_ >= mostWaiting_) return false;
        std::size_t& ofClient = unfinishedOf_[client];
        if (ofClient >= mostEach_) return false;
        ++ofClient;
        ++unfinished_;
        waiting_.push_back({client, std::move(work), std::move(dropped)});
    }
    arrived_.notify_one();
    return true;
}

void HashPool::stop() {
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(lock_);
        isStopping_ = true;
        dropped.swap(waiting_);
        for (const Job& job : dropped) finish(job.client);
    }
    arrived_.notify_all();
    for (const Job& job : dropped) runGuarded(job.dropped);
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void HashPool::serve() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(lock_);
            arrived_.wait(lock, [this] { return isStopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            const auto next = std::ranges::min_element(
                waiting_, {}, [this](const Job& waiting) { return startedOf_[waiting.client]; });
            ++startedOf_[next->client];
            job = std::move(*next);
            waiting_.erase(next);
        }
        running = {this, &job.client};
        runGuarded(job.work);
        const bool holdsPlace = running.client != nullptr;
        running = {};
        if (!holdsPlace) continue;
        const std::lock_guard lock(lock_);
        finish(job.client);
    }
}

void HashPool::giveBackPlace() {
    if (running.pool != this || !running.client) return;
    const std::lock_guard lock(lock_);
    finish(*running.client);
    running.client = nullptr;
}

void HashPool::finish(const std::string& client) {
    --unfinished_;
    const auto ofClient = unfinishedOf_.find(client);
    if (--ofClient->second > 0) return;
    unfinishedOf_.erase(ofClient);
    startedOf_.erase(client);
}

}  // namespace server
