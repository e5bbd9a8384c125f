#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "chat/socket/Socket.h"
#include "chat/socket/Thread.h"
#include "streams/ByteArrayOutputStream.h"

namespace Socket {

class SocketManager;

/// A payload, or a frame: a 16-bit length that counts itself, and then the payload.
using Buffer = particle::ByteArrayOutputStream;
inline Buffer newBuffer() { return {64, particle::Endian::Big}; }
inline constexpr int kLengthBytes = 2;

/// Every attempt has a socket of its own, which closes when the last of its threads lets go. So a thread that outlives
/// its connection cannot touch the next one.
using Connection = std::shared_ptr<Game::Socket>;

/// What the send and the receive thread share: a list of frames, and one thread for each connection.
class TransferThread : public Thread {
public:
    explicit TransferThread(SocketManager& manager) : manager_(manager) {}

    /// Does nothing while active. False when no thread could be had.
    bool Start(const Connection& connection);
    /// The frames stay in the list.
    void Stop();
    void discardFrames();

protected:
    /// The thread's loop, which ends once `active_` is no longer this connection.
    virtual void transfer(const Connection& connection) = 0;
    /// With the mutex held.
    std::optional<Buffer> takeOldest();
    /// With the mutex held, as a connection becomes the active one.
    virtual void onActive() {}

    SocketManager& manager_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Connection active_;
    std::deque<Buffer> frames_;

private:
    void run() final;

    /// One entry for each thread that has been started and is not running yet.
    std::deque<Connection> starting_;
};

}  // namespace Socket
