#include "chat/socket/SendThread.h"

#include "chat/socket/SocketManager.h"
#include "core/Log.h"

namespace Socket {
namespace {

bool writeWhole(const Connection& connection, const Buffer& frame) {
    for (int written = 0; written < frame.GetCount();) {
        const int count = SocketManager::sendData(connection, frame.GetBuffer() + written, frame.GetCount() - written);
        if (count <= 0) return false;
        written += count;
    }
    return true;
}

}  // namespace

void SendThread::Send(const Buffer& payload) {
    const int length = kLengthBytes + payload.GetCount();
    if (length > UINT16_MAX) return engine::logWarning("a chat frame of {} bytes cannot be sent", length);

    Buffer frame = newBuffer();
    frame.WriteShort(length);
    frame.Write(payload.GetBuffer(), payload.GetCount());

    const std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
    changed_.notify_all();
}

void SendThread::transfer(const Connection& connection) {
    while (const std::optional<Buffer> frame = awaitFrame(connection)) {
        if (writeWhole(connection, *frame)) continue;
        manager_.onSendFailed(connection);
        return engine::logDebug("[SendThread::run][onDisconnect]");
    }
}

std::optional<Buffer> SendThread::awaitFrame(const Connection& connection) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return active_ != connection || !frames_.empty(); });
    return active_ == connection ? takeOldest() : std::nullopt;
}

}  // namespace Socket
