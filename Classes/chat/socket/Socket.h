#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace Game {

/// A blocking IPv4 TCP client without time-outs. One thread may send while another receives, and any may shut it down.
class Socket {
public:
    enum class State { Closed, Open, Connected };

    /// Has the process ignore SIGPIPE, so that sending to a peer that has gone merely fails.
    Socket();
    ~Socket() { Close(); }

    State state() const { return state_; }

    bool Open();
    /// By dotted address or by name. After a failure the socket stays open.
    bool Connector(const std::string& host, int port);
    /// The bytes that were taken, or -1.
    int SendData(const uint8_t* bytes, int length);
    /// The bytes that were read, 0 once the peer has closed, or -1.
    int RecvData(uint8_t* bytes, int size);

    /// What the peer's kernel has not acknowledged of what was sent; 0 without a connection.
    int unacknowledgedBytes() const;
    /// How many bytes the peer has delivered so far; nothing once it has ended the connection, or without one.
    std::optional<uint64_t> deliveredBytes() const;

    /// Ends the calls in which other threads are blocked. The descriptor stays, so they cannot come upon its successor.
    void Shutdown();
    void Close();
    void Disconnector() { Close(); }

private:
    bool failToOpen(const char* step, int result);

    std::atomic<State> state_ = State::Closed;
    std::atomic<int> descriptor_ = -1;
};

}  // namespace Game
