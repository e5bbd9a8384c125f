/*
 * `Start` queues a connection for each new thread, and `run` takes one out and hands it to the
 * subclass's loop.
 */
#include "chat/socket/TransferThread.h"

namespace Socket {

bool TransferThread::Start(const Connection& connection) {
    const std::lock_guard lock(mutex_);
    if (active_) return true;
    if (!Thread::start()) return false;
    // The thread exists already, but `run` waits for the mutex held here, so the queue is not
    // empty when it looks.
    active_ = starting_.emplace_back(connection);
    onActive();
    return true;
}

void TransferThread::Stop() {
    const std::lock_guard lock(mutex_);
    active_ = nullptr;
    Thread::stop();
    // Wakes a thread that waits for a frame, so that it sees the change and leaves.
    changed_.notify_all();
}

void TransferThread::discardFrames() {
    const std::lock_guard lock(mutex_);
    frames_.clear();
}

std::optional<Buffer> TransferThread::takeOldest() {
    if (frames_.empty()) return std::nullopt;
    Buffer oldest = std::move(frames_.front());
    frames_.pop_front();
    return oldest;
}

void TransferThread::run() {
    std::unique_lock lock(mutex_);
    const Connection connection = std::move(starting_.front());
    starting_.pop_front();
    // The loop locks this mutex itself, and it is not recursive.
    lock.unlock();
    transfer(connection);
}

}  // namespace Socket
