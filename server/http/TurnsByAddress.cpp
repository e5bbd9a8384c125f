#include "http/TurnsByAddress.h"

#include <algorithm>
#include <vector>

#include "core/FailureLog.h"

namespace server {
namespace {

/// The most quiet clients whose standings are kept, about.
constexpr std::size_t kMostRemembered = 1 << 14;

}  // namespace

TurnsByAddress::TurnsByAddress(std::function<Clock::time_point()> now)
    : now_(std::move(now)), worker_([this] { run(); }) {}

TurnsByAddress::~TurnsByAddress() {
    {
        const std::lock_guard lock(lock_);
        stopping_ = true;
    }
    arrived_.notify_one();
    worker_.join();
}

void TurnsByAddress::post(const ClientKey& key, std::function<void()> work) {
    {
        const std::string& client = key.address;
        const std::lock_guard lock(lock_);
        const auto [own, isNew] = clients_.try_emplace(client);
        own->second.waiting.push_back(std::move(work));
        if (isNew) {
            const auto quiet = quiet_.find(client);
            own->second.standing = std::max(turn_, floor_);
            if (quiet != quiet_.end()) {
                own->second.standing = std::max(own->second.standing, quiet->second);
                quiet_.erase(quiet);
            }
            next_.emplace(own->second.standing, arrivals_++, client);
        }
    }
    arrived_.notify_one();
}

std::size_t TurnsByAddress::remembered() {
    const std::lock_guard lock(lock_);
    return quiet_.size();
}

// A client whose request runs is out of the order until it is done: one that comes meanwhile at the same standing goes
// before its next.
void TurnsByAddress::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !next_.empty(); });
        if (stopping_) return;
        auto [standing, arrival, client] = std::move(next_.extract(next_.begin()).value());
        turn_ = standing;
        auto& queue = clients_.at(client).waiting;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        const Clock::time_point start = now_();
        try {
            work();
        } catch (...) {
            // The work answers its own failures; what gets past it, as its answer itself failing, ends that request
            // alone.
            failedRequests().writeCaught("a request failed");
        }
        work = nullptr;
        const Clock::duration took = now_() - start;
        lock.lock();
        const auto own = clients_.find(client);
        own->second.standing = standing + took;
        if (!own->second.waiting.empty()) {
            next_.emplace(own->second.standing, arrivals_++, client);
        } else {
            if (own->second.standing > turn_) quiet_[client] = own->second.standing;
            clients_.erase(own);
            forgetThoseBehind();
        }
    }
}

// Those the turn has passed would start at the turn anyway. Forgetting them once the list has doubled keeps it to about
// the clients that went quiet lately, at a small cost for each. Clients that come once each keep the turn where it is,
// so that it passes none of them: past a bound, those nearest the turn go, and a client that comes starts no lower than
// they stood, which moves the turn on and earns the forgotten nothing.
void TurnsByAddress::forgetThoseBehind() {
    if (quiet_.size() < 2 * quietAfterForgetting_ + 16) return;
    std::erase_if(quiet_, [this](const auto& each) { return each.second <= turn_; });
    if (quiet_.size() > kMostRemembered / 2) {
        std::vector<Clock::duration> standings;
        standings.reserve(quiet_.size());
        for (const auto& each : quiet_) standings.push_back(each.second);
        const auto lastForgotten = standings.end() - static_cast<std::ptrdiff_t>(kMostRemembered / 2) - 1;
        std::nth_element(standings.begin(), lastForgotten, standings.end());
        std::erase_if(quiet_, [&](const auto& each) { return each.second <= *lastForgotten; });
        floor_ = std::max(floor_, *lastForgotten);
    }
    quietAfterForgetting_ = quiet_.size();
}

}  // namespace server
