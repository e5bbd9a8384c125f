#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Options.h"

namespace server {

class Game;

/// The figures that the game and the server must agree on.
struct PlayerSummary {
    struct Object {
        int m = 0, n = 0;
        std::string name;
        int level = 0;

        bool operator==(const Object&) const = default;
    };

    int oil = 0, iron = 0, gems = 0;
    /// Every map object, walls, obstacles and decorations included, ordered by m and then n.
    std::vector<Object> objects;
    /// The troops and spells in stock; a kind of which there is none is left out.
    std::map<std::string, int> troops, spells;

    bool operator==(const PlayerSummary&) const = default;
};

/// The stand-in for the passport, status and game servers on one HTTP port, and for the chat server on another, with
/// threads of its own. It runs alone as vantrel-server or inside a host.
/// Nothing here throws: after a failure error() is one line for the user.
class Server {
public:
    explicit Server(Options options);
    ~Server();

    /// Reads the configuration, opens the database and listens. After stop() it comes back on the same ports, which no
    /// other program is given meanwhile.
    bool start();
    void stop();

    const std::string& error() const { return error_; }
    /// "127.0.0.1:PORT", or for an IPv6 address "[::1]:PORT", once started.
    std::string address() const;

    const Gate& gate() const { return options_.gate; }
    /// Takes effect at once, also while the server runs.
    void setGate(Gate gate);

    // For tests, while the server runs. Neither can be reached over the network.

    /// Adds the players of a saved state (tests/journeys/states/NAME.json) and gives the account of its own player.
    std::optional<Credentials> installState(const std::string& file);
    /// How the player with this account name stands now, with all that is due finished.
    std::optional<PlayerSummary> summary(const std::string& uid);
    /// Returns once every chat frame that has reached the server is answered and the answers have reached their
    /// peers; at once while stopped. For a host whose clock must not run on while a message is on its way.
    void settleChat();

private:
    struct Running;

    Game& runningGame();
    void releasePorts();

    Options options_;
    std::string error_;
    std::unique_ptr<Running> running_;
    /// The sockets that keep the ports while stopped.
    std::vector<int> heldPorts_;
};

}  // namespace server
