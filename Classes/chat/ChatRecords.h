#pragma once

// What the chat client hands to the chat window, and what the window's rows keep of it.

#include <cstdint>
#include <string>

#include "core/Object.h"

enum TalkingChannelID : int { WorldChannel, ClansChannel, WhisperChannel, SystemChannel };

/// On the wire the channels count from 1.
constexpr uint8_t wireChannel(TalkingChannelID channel) { return channel + 1; }

/// A received message or, with `isError`, the server's reason for refusing one.
struct RecvChatContents {
    std::string senderId, senderName;
    /// As on the wire.
    uint8_t channel = 0;
    std::string content, extra, clanId;
    bool isError = false;

    bool operator==(const RecvChatContents&) const = default;
};

/// The record behind one row.
struct MessageInfo : engine::Object {
    MessageInfo(const RecvChatContents& received, bool nameTouchable)
        : senderId(received.senderId),
          senderLabel(received.senderName + ":"),
          content(received.content),
          extra(received.extra),
          clanId(received.clanId),
          channel(static_cast<TalkingChannelID>(received.channel - 1)),
          isError(received.isError),
          isNameTouchable(nameTouchable) {}

    std::string senderId, senderLabel, content, extra, clanId;
    /// Whatever the server sent, so not always one of the four.
    TalkingChannelID channel;
    bool isError, isNameTouchable;
};

class SocketMsglistenler {
public:
    virtual void sendMsgToUi(RecvChatContents received) = 0;

protected:
    ~SocketMsglistenler() = default;
};
