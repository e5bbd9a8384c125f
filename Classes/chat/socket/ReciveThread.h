#pragma once

#include "chat/socket/TransferThread.h"

namespace Socket {

/// Cuts the incoming bytes into frames and keeps them for the main thread.
class ReciveThread : public TransferThread {
public:
    using TransferThread::TransferThread;

    /// The oldest frame, its length field included.
    std::optional<Buffer> getData();
    /// Whether all that the peer has delivered is in the list, and an end that it has made is known. True while
    /// stopped.
    bool hasTakenAll();

private:
    void transfer(const Connection& connection) override;
    void onActive() override { taken_ = 0; }
    /// Moves the whole frames at the front of `unframed` to the list. False when receiving has to end.
    bool keepFrames(const Connection& connection, Buffer& unframed, int arrived);

    /// The bytes of the active connection that have been through keepFrames.
    uint64_t taken_ = 0;
};

}  // namespace Socket
