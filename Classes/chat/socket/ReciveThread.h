#pragma once

#include "chat/socket/TransferThread.h"

namespace Socket {

/// Cuts the incoming bytes into frames and keeps them for the main thread.
class ReciveThread : public TransferThread {
public:
    using TransferThread::TransferThread;

    /// The oldest frame, its length field included.
    std::optional<Buffer> getData();

private:
    void transfer(const Connection& connection) override;
    /// Moves the whole frames at the front of `unframed` to the list. False when receiving has to end.
    bool keepFrames(const Connection& connection, Buffer& unframed);
};

}  // namespace Socket
