#include "http/TurnsByAddress.h"

namespace server {

TurnsByAddress::TurnsByAddress() : worker_([this] { run(); }) {}

TurnsByAddress::~TurnsByAddress() {
    {
        const std::lock_guard lock(lock_);
        stopping_ = true;
    }
    arrived_.notify_one();
    worker_.join();
}

void TurnsByAddress::post(const std::string& client, std::function<void()> work) {
    {
        const std::lock_guard lock(lock_);
        const auto [queue, isNew] = waiting_.try_emplace(client);
        queue->second.push_back(std::move(work));
        if (isNew) next_.push_back(client);
    }
    arrived_.notify_one();
}

// A client whose request runs is out of the order until it is done: one that comes meanwhile goes before its next.
void TurnsByAddress::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        arrived_.wait(lock, [this] { return stopping_ || !next_.empty(); });
        if (stopping_) return;
        const std::string client = std::move(next_.front());
        next_.pop_front();
        auto& queue = waiting_.at(client);
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        const auto own = waiting_.find(client);
        if (own->second.empty()) {
            waiting_.erase(own);
        } else {
            next_.push_back(client);
        }
    }
}

}  // namespace server
