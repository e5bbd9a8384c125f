#include "core/GameTurns.h"

#include <time.h>

#include <algorithm>
#include <vector>

#include "core/FailureLog.h"

namespace server {
namespace {

/// The most quiet networks, and the most quiet addresses, whose standings are kept, about.
constexpr std::size_t kMostRemembered = 1 << 14;

/// Where a client that comes stands: where it was kept, but never behind the turn nor more than a quantum ahead of it.
GameTurns::Cost comingAt(GameTurns::Cost turn, std::optional<GameTurns::Cost> kept) {
    return std::clamp(kept.value_or(turn), turn, turn + GameTurns::kQuantum);
}

}  // namespace

GameTurns::Cost GameTurns::threadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

GameTurns::GameTurns(std::function<Cost()> spent) : spent_(std::move(spent)), worker_([this] { run(); }) {}

GameTurns::~GameTurns() {
    {
        const std::lock_guard lock(lock_);
        stopping_ = true;
    }
    arrived_.notify_one();
    worker_.join();
}

void GameTurns::post(const ClientKey& key, std::function<void()> work) {
    {
        const std::lock_guard lock(lock_);
        const auto [network, networkIsNew] = networks_.try_emplace(key.network);
        Network& own = network->second;
        if (networkIsNew) {
            const auto kept = quietNetworks_.take(key.network);
            own.standing = comingAt(turn_, kept ? std::optional(kept->standing) : std::nullopt);
            if (kept) own.turn = kept->turn;
        }
        const auto [address, addressIsNew] = own.addresses.try_emplace(key.address);
        address->second.waiting.push_back(std::move(work));
        if (addressIsNew) {
            const auto kept = quietAddresses_.take(key.address);
            address->second.standing = comingAt(own.turn, kept ? std::optional(kept->standing) : std::nullopt);
            own.next.emplace(address->second.standing, arrivals_++, key.address);
        }
        if (networkIsNew) next_.emplace(own.standing, arrivals_++, key.network);
    }
    arrived_.notify_one();
}

std::size_t GameTurns::remembered() {
    const std::lock_guard lock(lock_);
    return quietNetworks_.size() + quietAddresses_.size();
}

// A network whose request runs is out of the order until it is done, and so is its address within it: one that comes
// meanwhile at the same standing goes before its next.
void GameTurns::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !next_.empty(); });
        if (stopping_) return;
        const auto [standing, arrival, networkName] = std::move(next_.extract(next_.begin()).value());
        turn_ = standing;
        Network& network = networks_.at(networkName);
        const auto [addressStanding, addressArrival, addressName] =
            std::move(network.next.extract(network.next.begin()).value());
        network.turn = addressStanding;
        Address& address = network.addresses.at(addressName);
        std::function<void()> work = std::move(address.waiting.front());
        address.waiting.pop_front();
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
        // Requests posted meanwhile add to the maps, which leaves these two where they are.
        address.standing = addressStanding + cost;
        network.standing = standing + cost;
        if (!address.waiting.empty()) {
            network.next.emplace(address.standing, arrivals_++, addressName);
        } else {
            if (address.standing > network.turn) quietAddresses_.keep(addressName, {address.standing, {}, networkName});
            network.addresses.erase(addressName);
        }
        if (!network.next.empty()) {
            next_.emplace(network.standing, arrivals_++, networkName);
        } else {
            if (network.standing > turn_) quietNetworks_.keep(networkName, {network.standing, network.turn, {}});
            networks_.erase(networkName);
        }
        quietNetworks_.forget([this](const Quiet::Kept&) { return std::optional(turn_); });
        quietAddresses_.forget([this](const Quiet::Kept& kept) -> std::optional<Cost> {
            if (const auto network = networks_.find(kept.network); network != networks_.end())
                return network->second.turn;
            if (const Quiet::Kept* quiet = quietNetworks_.find(kept.network)) return quiet->turn;
            return std::nullopt;
        });
    }
}

void GameTurns::Quiet::keep(const std::string& client, Kept kept) { kept_.insert_or_assign(client, std::move(kept)); }

const GameTurns::Quiet::Kept* GameTurns::Quiet::find(const std::string& client) const {
    const auto kept = kept_.find(client);
    return kept == kept_.end() ? nullptr : &kept->second;
}

std::optional<GameTurns::Quiet::Kept> GameTurns::Quiet::take(const std::string& client) {
    const auto kept = kept_.find(client);
    if (kept == kept_.end()) return std::nullopt;
    Kept taken = std::move(kept->second);
    kept_.erase(kept);
    return taken;
}

// Forgetting once the list has doubled keeps it to about the clients that went quiet lately, at a small cost for each.
// Clients that come once each keep the turn where it is, so that it passes none of them: past the bound, those nearest
// the turn go.
void GameTurns::Quiet::forget(const std::function<std::optional<Cost>(const Kept&)>& turnOf) {
    if (kept_.size() < 2 * afterForgetting_ + 16) return;
    std::vector<Cost> leads;
    leads.reserve(kept_.size());
    std::erase_if(kept_, [&](const auto& each) {
        const std::optional<Cost> turn = turnOf(each.second);
        if (!turn || each.second.standing <= *turn) return true;
        leads.push_back(each.second.standing - *turn);
        return false;
    });
    if (kept_.size() > kMostRemembered / 2) {
        const auto lastForgotten = leads.end() - static_cast<std::ptrdiff_t>(kMostRemembered / 2) - 1;
        std::nth_element(leads.begin(), lastForgotten, leads.end());
        const Cost least = *lastForgotten;
        std::erase_if(kept_, [&](const auto& each) {
            return each.second.standing - turnOf(each.second).value_or(Cost{}) <= least;
        });
    }
    afterForgetting_ = kept_.size();
}

}  // namespace server
