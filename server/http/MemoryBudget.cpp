#include "http/MemoryBudget.h"

#include <utility>
#include <vector>

namespace server {

std::optional<std::uint64_t> MemoryBudget::takeForBody(const std::string& network, std::size_t bytes, Drop displace) {
    Displaced displaced;
    std::optional<std::uint64_t> body;
    {
        const std::lock_guard lock(lock_);
        if (makeRoom(network, bytes, displaced)) {
            body = nextBody_++;
            addBody(*body, Body{network, bytes, std::move(displace)});
        }
    }
    tellDisplaced(displaced);
    return body;
}

bool MemoryBudget::takeMoreForBody(std::uint64_t body, std::size_t bytes) {
    Displaced displaced;
    bool taken = false;
    {
        const std::lock_guard lock(lock_);
        // The body's own network never holds more than it would with this, so the body itself stays.
        if (const auto held = bodies_.find(body);
            held != bodies_.end() && makeRoom(held->second.network, bytes, displaced)) {
            held->second.bytes += bytes;
            used_ += bytes;
            setHolding(held->second.network, holdings_[held->second.network].bytes + bytes);
            taken = true;
        }
    }
    tellDisplaced(displaced);
    return taken;
}

void MemoryBudget::giveBackBody(std::uint64_t body) {
    const std::lock_guard lock(lock_);
    if (!bodies_.contains(body)) return;
    givenBack_ += removeBody(body).bytes;
}

bool MemoryBudget::makeRoom(const std::string& network, std::size_t bytes, Displaced& displaced) {
    const auto own = holdings_.find(network);
    const std::size_t wouldHold = (own == holdings_.end() ? 0 : own->second.bytes) + bytes;
    while (used_ + bytes > limit_ && !byHolding_.empty() && byHolding_.rbegin()->first > wouldHold) {
        const std::uint64_t oldest = *holdings_.at(byHolding_.rbegin()->second).bodies.begin();
        displaced.emplace_back(oldest, removeBody(oldest));
    }
    if (used_ + bytes <= limit_) {
        for (const auto& [id, body] : displaced) givenBack_ += body.bytes;
        return true;
    }
    // Those that would have given way for nothing stay.
    for (auto& [id, body] : displaced) addBody(id, std::move(body));
    displaced.clear();
    return false;
}

void MemoryBudget::addBody(std::uint64_t id, Body body) {
    used_ += body.bytes;
    Holding& holding = holdings_[body.network];
    holding.bodies.insert(id);
    setHolding(body.network, holding.bytes + body.bytes);
    bodies_.emplace(id, std::move(body));
}

MemoryBudget::Body MemoryBudget::removeBody(std::uint64_t id) {
    Body body = std::move(bodies_.extract(id).mapped());
    used_ -= body.bytes;
    Holding& holding = holdings_.at(body.network);
    holding.bodies.erase(id);
    if (holding.bodies.empty()) {
        byHolding_.erase({holding.bytes, body.network});
        holdings_.erase(body.network);
    } else {
        setHolding(body.network, holding.bytes - body.bytes);
    }
    return body;
}

void MemoryBudget::setHolding(const std::string& network, std::size_t bytes) {
    Holding& holding = holdings_[network];
    byHolding_.erase({holding.bytes, network});
    holding.bytes = bytes;
    byHolding_.emplace(bytes, network);
}

void MemoryBudget::tellDisplaced(Displaced& displaced) {
    // Outside the lock, as a connection may give its body back at once.
    for (auto& [id, body] : displaced) body.displace(id);
}

std::uint64_t MemoryBudget::holdAnswer(std::size_t bytes, Drop drop) {
    std::vector<std::pair<std::uint64_t, Drop>> drops;
    std::uint64_t answer = 0;
    {
        const std::lock_guard lock(lock_);
        // What is being dropped is as good as free: dropping more for it would close connections for nothing.
        while (used_ - dropping_ + bytes > limit_ && !held_.empty()) {
            const auto oldest = held_.begin();
            dropping_ += oldest->second.bytes;
            dropped_.emplace(oldest->first, oldest->second.bytes);
            drops.emplace_back(oldest->first, std::move(oldest->second.drop));
            held_.erase(oldest);
        }
        used_ += bytes;
        answer = nextAnswer_++;
        held_.emplace(answer, Answer{bytes, std::move(drop)});
    }
    // Outside the lock, as a connection may give its answer back at once.
    for (const auto& [dropped, drop] : drops) drop(dropped);
    return answer;
}

void MemoryBudget::giveBackAnswer(std::uint64_t answer) {
    const std::lock_guard lock(lock_);
    std::size_t bytes = 0;
    if (const auto held = held_.find(answer); held != held_.end()) {
        bytes = held->second.bytes;
        held_.erase(held);
    } else if (const auto dropped = dropped_.find(answer); dropped != dropped_.end()) {
        bytes = dropped->second;
        dropping_ -= bytes;
        dropped_.erase(dropped);
    }
    used_ -= bytes;
    givenBack_ += bytes;
}

std::size_t MemoryBudget::takeGivenBack() {
    const std::lock_guard lock(lock_);
    return std::exchange(givenBack_, 0);
}

}  // namespace server
