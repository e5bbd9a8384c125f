#include "core/HashPool.h"

#include <algorithm>
#include <utility>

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
    const ClientKey* client = nullptr;
} running;

/// Work turned away may be answered on a thread that runs another's: its answer must not give back that one's place.
void runDropped(const HashPool::Work& dropped) {
    const auto underWay = std::exchange(running, {});
    runGuarded(dropped);
    running = underWay;
}

}  // namespace

std::size_t HashPool::defaultThreads(unsigned processors) {
    const std::size_t half = processors / 2;
    return std::max<std::size_t>({1, std::min<std::size_t>(2, half), std::min<std::size_t>(processors / 4, half)});
}

HashPool::HashPool(std::size_t threads, std::size_t mostWaiting, std::size_t mostEach)
    : mostEach_(mostEach), places_(mostWaiting) {
    for (std::size_t thread = 0; thread < threads; ++thread) threads_.emplace_back([this] { serve(); });
}

HashPool::~HashPool() { stop(); }

bool HashPool::submit(const ClientKey& client, Work work, Work dropped) {
    std::vector<Job> turnedAway;
    bool isTaken = false;
    {
        const std::lock_guard lock(lock_);
        isTaken = !isStopping_ && places_.heldBy(client) < mostEach_ && makeRoom(client, turnedAway);
        if (isTaken) {
            places_.take(client, 1);
            waiting_.push_back({client, std::move(work), std::move(dropped), ++jobsTaken_});
            // The newest goes first: the turns count down.
            places_.offer(client, jobsTaken_, {.turn = UINT64_MAX - jobsTaken_});
        }
    }
    if (isTaken) arrived_.notify_one();
    for (Job& job : turnedAway) {
        // What the work holds, a place among the address's new accounts for one, goes before the answer.
        job.work = nullptr;
        runDropped(job.dropped);
    }
    return isTaken;
}

bool HashPool::makeRoom(const ClientKey& client, std::vector<Job>& turnedAway) {
    return places_.makeRoom(client, 1, [&](const Shares::Giver& giver) {
        // Among no more than the pool's places.
        const auto job =
            std::ranges::find_if(waiting_, [&](const Job& waiting) { return waiting.number == giver.piece; });
        turnedAway.push_back(std::move(*job));
        waiting_.erase(job);
        finish(turnedAway.back().client);
    });
}

void HashPool::stop() {
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(lock_);
        isStopping_ = true;
        dropped.swap(waiting_);
        for (const Job& job : dropped) {
            places_.withdraw(job.client, job.number);
            finish(job.client);
        }
    }
    arrived_.notify_all();
    for (Job& job : dropped) {
        job.work = nullptr;
        runDropped(job.dropped);
    }
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

std::deque<HashPool::Job>::iterator HashPool::next() {
    // Of the networks that have had the fewest started, the one that has waited longest; within it the same by address.
    const auto first = [this](const auto& counts, const auto& keyOf, const auto& isCandidate) {
        auto chosen = waiting_.end();
        std::size_t fewest = 0;
        for (auto job = waiting_.begin(); job != waiting_.end(); ++job) {
            if (!isCandidate(*job)) continue;
            const auto found = counts.find(keyOf(*job));
            const std::size_t started = found == counts.end() ? 0 : found->second;
            if (chosen == waiting_.end() || started < fewest) {
                chosen = job;
                fewest = started;
            }
        }
        return chosen;
    };
    const auto network = [](const Job& job) -> const std::string& { return job.client.network; };
    const auto address = [](const Job& job) -> const std::string& { return job.client.address; };
    const auto ofNetwork = first(startedOfNetwork_, network, [](const Job&) { return true; });
    return first(startedOfAddress_, address,
                 [&](const Job& job) { return job.client.network == ofNetwork->client.network; });
}

void HashPool::serve() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(lock_);
            arrived_.wait(lock, [this] { return isStopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            const auto chosen = next();
            ++startedOfNetwork_[chosen->client.network];
            ++startedOfAddress_[chosen->client.address];
            job = std::move(*chosen);
            waiting_.erase(chosen);
            // Under way, it no longer gives way.
            places_.withdraw(job.client, job.number);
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

void HashPool::finish(const ClientKey& client) {
    places_.giveBack(client, 1);
    // A client that has had none waiting or under way comes back with a clean standing.
    if (places_.heldBy(client) == 0) startedOfAddress_.erase(client.address);
    if (places_.heldByNetwork(client.network) == 0) startedOfNetwork_.erase(client.network);
}

}  // namespace server
