#include "admission/HashPool.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/FailureLog.h"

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
    const Holder* client = nullptr;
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
    try {
        // Room for the hash that gives way, made before it does, so that turning it away needs no memory.
        turnedAway.reserve(1);
    } catch (...) {
        failedRequests().writeCaught("a hash could not wait for its turn");
        return false;
    }
    bool isTaken = false;
    {
        const std::lock_guard lock(lock_);
        isTaken = !isStopping_ && places_.heldBy(client) < mostEach_ &&
                  take(client, std::move(work), std::move(dropped), turnedAway);
    }
    if (isTaken) arrived_.notify_one();
    for (Job& job : turnedAway) {
        // What the work holds, a place among the address's new accounts for one, goes before the answer.
        job.work = nullptr;
        runDropped(job.dropped);
    }
    return isTaken;
}

// All that may fail for want of memory is done before another's hash gives way: the client's job waits and its place
// may give way, so that only counting the place is left once room is made. Where memory fails before, what it began is
// undone and the client is turned away, as when the pool is full, and nobody has given way for him.
bool HashPool::take(const ClientKey& client, Work work, Work dropped, std::vector<Job>& turnedAway) noexcept {
    const std::uint64_t number = ++jobsTaken_;
    std::optional<Shares::Entry> entry;
    bool isWaiting = false, isOffered = false, hasRoom = false;
    try {
        entry = places_.enter(client);
        waiting_.push(client, {std::move(work), std::move(dropped), number});
        isWaiting = true;
        // The newest goes first: the turns count down. A client's own place never gives way for him.
        places_.offer(*entry, number, {.turn = UINT64_MAX - number});
        isOffered = true;
        hasRoom = makeRoom(*entry, turnedAway);
    } catch (...) {
        failedRequests().writeCaught("a hash could not wait for its turn");
        // Room made before memory failed stays made: only ranking what gave way waited for it then.
        hasRoom = isOffered && places_.fits(1);
    }
    try {
        if (hasRoom) {
            places_.take(*entry, 1);
        } else if (isWaiting) {
            // What it holds goes without an answer: the client is told that the pool is busy.
            (void)waiting_.withdraw(client, [&](const Job& job) { return job.number == number; });
            places_.withdraw(*entry, number);
        }
    } catch (...) {
        // Counted or withdrawn all the same: only ranking the places anew waits for memory.
        failedRequests().writeCaught("a hash's place could not be ranked");
    }
    if (entry) {
        try {
            places_.leave(*entry);
        } catch (...) {
            failedRequests().writeCaught("a hash's place could not be ranked");
        }
    }
    return hasRoom;
}

bool HashPool::makeRoom(const Shares::Entry& client, std::vector<Job>& turnedAway) {
    return places_.makeRoom(client, 1, [&](const Shares::Giver& giver) {
        // Kept in the room made for it before its place is given back. One hash is all that gives way for one; were
        // there another, it would fail here for want of memory before anything of its was touched, still waiting.
        Job& kept = turnedAway.emplace_back();
        // Among no more than the address's few.
        std::optional<Job> job =
            waiting_.withdraw(giver.holder, [&](const Job& waiting) { return waiting.number == giver.piece; });
        if (job) {
            kept = std::move(*job);
        } else {
            turnedAway.pop_back();
        }
        places_.giveBack(giver.holder, 1);
    });
}

void HashPool::stop() {
    std::vector<Job> dropped;
    {
        const std::lock_guard lock(lock_);
        isStopping_ = true;
        for (auto& [client, job] : waiting_.withdrawAll()) {
            places_.withdraw(client, job.number);
            places_.giveBack(client, 1);
            dropped.push_back(std::move(job));
        }
    }
    // Each address waits apart; they are answered in the order they came.
    std::ranges::sort(dropped, {}, &Job::number);
    arrived_.notify_all();
    for (Job& job : dropped) {
        job.work = nullptr;
        runDropped(job.dropped);
    }
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

HashPool::Turn HashPool::next() {
    Turn turn = waiting_.take();
    // At once, so that the network's next may start on another thread meanwhile.
    waiting_.charge(turn.holder, 1);
    return turn;
}

// A job taken is always run and its place given back. Only taking one may fail for want of memory, before anything has
// changed, and then it waits for memory to come back, or to be turned away.
void HashPool::serve() {
    for (;;) {
        std::optional<Turn> turn;
        {
            std::unique_lock lock(lock_);
            arrived_.wait(lock, [this] { return isStopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            try {
                turn = next();
            } catch (...) {
                failedRequests().writeCaught("a hash's turn could not be taken");
                arrived_.wait_for(lock, kRetry, [this] { return isStopping_; });
                continue;
            }
            // Under way, it no longer gives way.
            try {
                places_.withdraw(turn->holder, turn->item.number);
            } catch (...) {
                // Withdrawn all the same: only ranking the places anew waits for memory.
                failedRequests().writeCaught("a hash's place could not be ranked");
            }
        }
        running = {this, &turn->holder};
        runGuarded(turn->item.work);
        const bool holdsPlace = running.client != nullptr;
        running = {};
        if (!holdsPlace) continue;
        const std::lock_guard lock(lock_);
        finish(turn->holder);
    }
}

void HashPool::giveBackPlace() {
    if (running.pool != this || !running.client) return;
    const std::lock_guard lock(lock_);
    finish(*running.client);
    running.client = nullptr;
}

void HashPool::finish(const Holder& client) noexcept {
    waiting_.finish(client);
    try {
        places_.giveBack(client, 1);
    } catch (...) {
        // Given back all the same: only ranking the places anew waits for memory.
        failedRequests().writeCaught("a hash's place could not be ranked");
    }
}

}  // namespace server
