#pragma once

#include <optional>
#include <random>

#include "AtRest.h"
#include "Command.h"
#include "headless/HeadlessGame.h"

/// The game's side of the driver: one process that runs one game and carries out the commands it is sent.
struct Player {
    /// The whole life of such a process. Returns its exit status.
    static int serve(const Program& program);
    /// The commands that act on the game (PlayerCommands.cpp).
    static std::span<const Command<Player>> commands();

    HeadlessGame& game;
    std::string shotFolder;
    /// The monkey's own, so that it leaves the game's chance alone.
    std::mt19937 chance;
    /// What the present command has to say.
    engine::Json output;
    /// The game's own folder.
    std::string dataFolder;
    std::optional<AtRestRecord> atRest;
};

/// Taps, drags, pinches and types at random, mostly on real buttons.
void playLikeAMonkey(Player& player, int moves);
