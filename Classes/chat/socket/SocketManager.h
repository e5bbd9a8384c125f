#pragma once

#include <string>

#include "chat/socket/ReciveThread.h"
#include "chat/socket/SendThread.h"

namespace Socket {

enum SOCKET_EVENT {
    SOCKET_EVENT_CONNECTING,
    SOCKET_EVENT_CONNECTED,
    /// Connecting or sending has failed, or a payload came while the manager was stopped.
    SOCKET_EVENT_ERROR,
    /// The peer has closed the connection, or `stop` has.
    SOCKET_EVENT_CLOSED,
};

/// The one chat connection of the process. It connects on a thread of its own, once for each `connectSocket`, and never
/// by itself. Any thread may call it, and no call but `waitForAttempt` waits for the network.
class SocketManager : public Thread {
public:
    /// Runs on whichever thread the event happened on, and may call the manager. Other callers wait meanwhile, so an
    /// event always concerns the present connection.
    using EventCallback = void (*)(SOCKET_EVENT event, void* unused);

    /// Never destroyed, since its threads may still run at exit.
    static SocketManager* getInstance();

    void setEventCallback(EventCallback callback);

    /// Does nothing while connecting or connected.
    void connectSocket(const std::string& host, int port);
    /// Starts sending and receiving; the answer to SOCKET_EVENT_CONNECTED.
    void start();
    void stop();
    /// Stops, and forgets the frames that have not been sent or taken.
    void reset();
    // For hosts with a clock of their own, which must not run ahead of the connection's threads.

    /// Waits until the connect thread has ended.
    void waitForAttempt();
    /// Waits until what was sent has reached the peer's kernel, or cannot go. True if anything was sent or a
    /// connection ended since the last call, so that the host may let the peer answer before its clock moves on.
    bool waitUntilDelivered();
    /// Waits until what the peer has delivered is ready for `getData`, and an end that it has made is known.
    void waitUntilTaken();

    void sendData(const Buffer& payload);
    std::optional<Buffer> getData() { return reciveThread_.getData(); }

    // For the send and receive threads. What they report of an earlier connection is ignored.
    static int sendData(const Connection& to, const uint8_t* bytes, int length) { return to->SendData(bytes, length); }
    static int recvData(const Connection& from, uint8_t* bytes, int size) { return from->RecvData(bytes, size); }
    void onSendFailed(const Connection& connection);
    void onPeerGone(const Connection& connection);

private:
    struct Attempt {
        Connection connection;
        std::string host;
        int port;
    };

    void run() override;
    Attempt takeAttempt();
    void eventFunc(SOCKET_EVENT event);

    std::recursive_mutex mutex_;
    std::condition_variable_any attemptEnded_;
    SendThread sendThread_{*this};
    ReciveThread reciveThread_{*this};
    EventCallback eventCallback_ = nullptr;
    /// Null while stopped.
    Connection connection_;
    bool connecting_ = false;
    /// One entry for each connect thread that has been started and is not running yet.
    std::deque<Attempt> attempts_;
    /// Whether a frame has been sent or a connection ended since the host last asked.
    bool hasNews_ = false;
};

}  // namespace Socket
