#pragma once

#include "chat/socket/TransferThread.h"

namespace Socket {

/// Frames payloads and writes them in order. What a stop leaves unsent goes out after the next start.
class SendThread : public TransferThread {
public:
    using TransferThread::TransferThread;

    /// A payload too long for a frame is dropped.
    void Send(const Buffer& payload);

private:
    void transfer(const Connection& connection) override;
    /// Nothing once the connection has been stopped.
    std::optional<Buffer> awaitFrame(const Connection& connection);
};

}  // namespace Socket
