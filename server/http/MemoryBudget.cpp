#include "http/MemoryBudget.h"

#include <utility>
#include <vector>

namespace server {

bool MemoryBudget::takeForBody(std::size_t bytes) {
    const std::lock_guard lock(lock_);
    if (used_ + bytes > limit_) return false;
    used_ += bytes;
    return true;
}

void MemoryBudget::giveBackForBody(std::size_t bytes) {
    const std::lock_guard lock(lock_);
    used_ -= bytes;
    givenBack_ += bytes;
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
