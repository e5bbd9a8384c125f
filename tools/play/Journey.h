#pragma once

#include <map>
#include <optional>
#include <set>

#include "GameProcess.h"
#include "headless/LocalWorld.h"
#include "storage/TemporaryFolder.h"

/// The driver's side of a run: the clock, the server and the players' game processes. It carries out the commands that
/// concern those and passes the rest on to the present player. What goes wrong throws a Failure.
class Journey {
public:
    struct Options {
        /// When empty, a temporary folder and the embedded server.
        std::string dataFolder, server;
        std::string shotFolder = ".";
        uint32_t seed = 1;
        /// The frame in pixels, as "WIDTHxHEIGHT"; empty for the host's own.
        std::string size;
        /// The share of the server's replies that every game gets spoiled, in percent (see ReplyMangler).
        int spoil = 0;
        bool verbose = false;
    };

    explicit Journey(Options options);

    /// Throws unless the line names a command and has its arguments.
    static void check(const Line& line);
    /// How each command is written, one a line.
    static std::string usage();

    void run(const Line& line);
    /// What the package has lacked since the last call, less what the script allows.
    std::vector<std::string> takeMissing() { return std::exchange(missing_, {}); }
    /// Saves a screenshot and says where it is and which texts it shows; empty if no game is running.
    std::string describeScreen();
    void closeGames();

private:
    /// One player's device.
    struct Device {
        /// What its next game process starts with.
        engine::Json setup;
        std::optional<GameProcess> game;
    };

    static std::span<const Command<Journey>> commands();

    Device& device() { return devices_[player_]; }
    /// Starts the present player's game if it is not running.
    GameProcess& game();
    void closeGame();
    /// Runs a command in the game and returns its output.
    engine::Json ask(const Line& line);
    bool isAllowed(const std::string& fault) const;
    LocalWorld& world();

    void given(const Line& line);
    void restart(const Line& line);
    void enterTown();
    void chooseChannel(const Line& line);
    void switchServer(const Line& line);
    void expectSynced();
    engine::Json figuresOnServer(const std::string& uid);
    void rememberTown();
    void expectRememberedTown(const Line& line);
    void expectKeptAtRest();

    Options options_;
    engine::TemporaryFolder scratch_;
    std::string dataFolder_, clockFile_;
    VirtualClock clock_;
    std::optional<LocalWorld> world_;
    bool serverStopped_ = false;
    engine::Json remembered_;

    std::map<std::string, Device> devices_;
    std::string player_;
    std::vector<std::string> allowed_, missing_;
};
