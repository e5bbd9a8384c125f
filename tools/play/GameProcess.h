#pragma once

#include <sys/types.h>

#include <functional>

#include "Channel.h"
#include "Command.h"

/// The driver's handle on one running game: this same program, started again as a player (see Player).
class GameProcess {
public:
    /// The argument by which the program knows that it is such a process.
    static constexpr char kFlag[] = "--game-process";

    /// The message with which the game asks, in the middle of a command, that the chat server answer what has reached
    /// it. The driver says when it has.
    static constexpr char kSettleChat[] = "settleChat";

    /// `setup` is what Player::serve reads first. `settleChat` is how the driver does the above.
    GameProcess(const engine::Json& setup, std::function<void()> settleChat);
    ~GameProcess();

    bool isAlive() const { return id_ != 0; }
    /// The reply: "error" if the command failed, "output", "missing" and "assertions". Throws if the game crashes.
    engine::Json run(const Line& line);
    /// Lets the game close as it would with its window. Throws unless it ends well.
    void close();

private:
    /// The game's answer to the last message, after those of its requests that come first.
    std::optional<engine::Json> receive();
    /// How the process ended; empty for a clean exit.
    std::string reap();

    std::function<void()> settleChat_;
    pid_t id_ = 0;
    std::optional<Channel> channel_;
};
