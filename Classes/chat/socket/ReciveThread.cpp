/*
 * Reads blocks from one connection, joins them in a buffer of the thread's own and queues each
 * complete frame for `getData`. The loop ends when the peer closes, receiving fails, a length is
 * impossible or the connection is no longer the active one. It then reports to the manager, which
 * ignores the report unless the connection is still current.
 */
#include "chat/socket/ReciveThread.h"

#include "chat/socket/SocketManager.h"
#include "core/Log.h"
#include "streams/InputStream.h"

namespace Socket {
namespace {

constexpr int kBlockSize = 32768;
/// A length and a message id.
constexpr int kShortestFrame = 4;

}  // namespace

std::optional<Buffer> ReciveThread::getData() {
    const std::lock_guard lock(mutex_);
    return takeOldest();
}

bool ReciveThread::hasTakenAll() {
    const std::lock_guard lock(mutex_);
    if (!active_) return true;
    const std::optional<uint64_t> delivered = active_->deliveredBytes();
    // An empty `delivered` equals no count, so after the peer's end this stays false until
    // `onPeerGone` has cleared `active_`.
    return delivered == taken_;
}

void ReciveThread::transfer(const Connection& connection) {
    // Both belong to this thread alone, since its predecessor may still be on its way out.
    uint8_t block[kBlockSize];
    Buffer unframed = newBuffer();
    for (;;) {
        const int count = SocketManager::recvData(connection, block, kBlockSize);
        if (count <= 0) break;
        unframed.Write(block, count);
        if (!keepFrames(connection, unframed, count)) break;
    }

    // Called without `mutex_`, because the manager takes its own lock first and then this one in
    // `Stop`.
    manager_.onPeerGone(connection);
    engine::logDebug("[ReciveThread::run][onDisconnect]");
}

bool ReciveThread::keepFrames(const Connection& connection, Buffer& unframed, int arrived) {
    const std::lock_guard lock(mutex_);
    if (active_ != connection) return false;
    taken_ += arrived;

    int used = 0;
    // If 9 bytes hold a frame of 5 and the first 4 bytes of a frame of 6, the first is queued,
    // `used` becomes 5, and the other 4 bytes wait for the next block.
    while (unframed.GetCount() - used >= kLengthBytes) {
        const uint8_t* start = unframed.GetBuffer() + used;
        const int length = particle::InputStream(start, kLengthBytes, particle::Endian::Big).ReadUnsignedShort();
        if (length < kShortestFrame) return false;  // there is no telling where the next frame begins
        if (length > unframed.GetCount() - used) break;
        frames_.emplace_back(newBuffer()).Write(start, length);
        used += length;
    }
    unframed.RemoveHead(used);
    return true;
}

}  // namespace Socket
