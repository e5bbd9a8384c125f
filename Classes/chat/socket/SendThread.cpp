/*
 * `Send` queues frames, and the thread of the active connection takes them out one by one and
 * writes each to its end. A frame that has left the list but is not fully written is marked by
 * `writing_`, so that `hasDelivered` does not overlook it. A failed write ends the thread after a
 * report to the manager.
 */
#include "chat/socket/SendThread.h"

#include "chat/socket/SocketManager.h"
#include "core/Log.h"

namespace Socket {
namespace {

bool writeWhole(const Connection& connection, const Buffer& frame) {
    // A send may take fewer bytes than offered, so the rest is offered again.
    for (int written = 0; written < frame.GetCount();) {
        const int count = SocketManager::sendData(connection, frame.GetBuffer() + written, frame.GetCount() - written);
        if (count <= 0) return false;
        written += count;
    }
    return true;
}

}  // namespace

void SendThread::Send(const Buffer& payload) {
    // The length counts its own two bytes: a payload of 100 gives 102, and the longest that fits
    // is 65533.
    const int length = kLengthBytes + payload.GetCount();
    if (length > UINT16_MAX) return engine::logWarning("a chat frame of {} bytes cannot be sent", length);

    Buffer frame = newBuffer();
    frame.WriteShort(length);
    frame.Write(payload.GetBuffer(), payload.GetCount());

    const std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
    changed_.notify_all();
}

bool SendThread::hasDelivered() {
    const std::lock_guard lock(mutex_);
    return !active_ || (frames_.empty() && !writing_ && active_->unacknowledgedBytes() == 0);
}

void SendThread::transfer(const Connection& connection) {
    while (const std::optional<Buffer> frame = awaitFrame(connection)) {
        if (writeWhole(connection, *frame)) continue;
        // Left set, the mark would outlive this thread and keep `hasDelivered` false after a later
        // start.
        finishWriting(connection);
        manager_.onSendFailed(connection);
        return engine::logDebug("[SendThread::run][onDisconnect]");
    }
}

void SendThread::finishWriting(const Connection& connection) {
    const std::lock_guard lock(mutex_);
    // A newer connection's thread may have set its own mark by now, which must not be cleared.
    if (writing_ == connection) writing_ = nullptr;
}

std::optional<Buffer> SendThread::awaitFrame(const Connection& connection) {
    finishWriting(connection);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return active_ != connection || !frames_.empty(); });
    // Tested before a frame is taken, so that the frames left in the list go to the next
    // connection.
    if (active_ != connection) return std::nullopt;
    writing_ = connection;
    return takeOldest();
}

}  // namespace Socket
