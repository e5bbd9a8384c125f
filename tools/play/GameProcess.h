#pragma once

#include <sys/types.h>

#include "Channel.h"
#include "Command.h"

/// The driver's handle on one running game: this same program, started again as a player (see Player).
class GameProcess {
public:
    /// The argument by which the program knows that it is such a process.
    static constexpr char kFlag[] = "--game-process";

    /// `setup` is what Player::serve reads first.
    explicit GameProcess(const engine::Json& setup);
    ~GameProcess();

    bool isAlive() const { return id_ != 0; }
    /// The reply: "error" if the command failed, "output", "missing" and "assertions". Throws if the game crashes.
    engine::Json run(const Line& line);
    /// Lets the game close as it would with its window. Throws unless it ends well.
    void close();

private:
    /// How the process ended; empty for a clean exit.
    std::string reap();

    pid_t id_ = 0;
    std::optional<Channel> channel_;
};
