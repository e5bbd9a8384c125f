#pragma once

#include <optional>
#include <string>

#include "json/Json.h"

/// One end of the socket between the driver and a game process. A message is a line of JSON.
class Channel {
public:
    /// The descriptor under which a game process finds its end.
    static constexpr int kGameEnd = 3;

    /// Takes the descriptor over.
    explicit Channel(int socket) : socket_(socket) {}
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void send(const engine::Json& message);
    /// Nothing once the other side has gone or has finished sending.
    std::optional<engine::Json> receive();
    void finishSending();

private:
    int socket_;
};
