#pragma once

#include <string_view>

#include "chat/ChatRecords.h"
#include "data/Singleton.h"

/// The chat client: it turns what the player does into frames, and received frames into records for its listener.
/// For the main thread; docs/chat.md lists the frames.
class SocketHelper : public Singleton<SocketHelper> {
public:
    enum LegionAction : uint8_t { kJoinLegion = 1, kLeaveLegion = 2 };

    struct Login {
        std::string playerId, nickname, clanId, channelId;
    };

    ~SocketHelper();

    // --- The connection (SocketHelper.cpp) ---

    /// Does nothing while there is a connection. The login goes out as soon as the new one stands.
    void connect(const std::string& host, int port, Login login);
    bool isConnected() const;
    /// Also forgets the listener.
    void stop();
    /// Not owned.
    void setListener(SocketMsglistenler* listener) { listener_ = listener; }

    static void loginChat(const Login& login);
    void sendMsgData(uint8_t channel, std::string_view text, std::string_view target = "targetId");
    void joinLegion(uint8_t action, std::string_view clanId);
    /// Hands the oldest received frame to the listener. False when there is none.
    bool decodeFrame();

    // --- As the game uses it (SocketHelperGame.cpp) ---

    /// Connects as the present player.
    void registAndConnetctSocket(const std::string& host, int port);
    /// One frame for each call, and none away from home.
    void recvMsgData();

private:
    SocketMsglistenler* listener_ = nullptr;
};
