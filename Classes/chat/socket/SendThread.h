#pragma once

#include "chat/socket/TransferThread.h"

namespace Socket {

/// Frames payloads and writes them in order. What a stop leaves unsent goes out after the next start.
class SendThread : public TransferThread {
public:
    using TransferThread::TransferThread;

    /// A payload too long for a frame is dropped.
    void Send(const Buffer& payload);
    /// Whether all the frames have reached the peer's kernel. True while stopped, since they cannot go then.
    bool hasDelivered();

private:
    void transfer(const Connection& connection) override;
    /// Nothing once the connection has been stopped.
    std::optional<Buffer> awaitFrame(const Connection& connection);
    void finishWriting(const Connection& connection);

    /// The connection whose thread is writing a frame that it has taken from the list.
    Connection writing_;
};

}  // namespace Socket
