#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "common/Options.h"
#include "http/HttpConnection.h"

namespace server {

class Game;
class GameTurns;
class HttpListener;
class MemoryBudget;
class OpenFiles;
class Parameters;

/// Serves the status, version, passport and game paths on one port for as long as it lives. It logs no request, since
/// every query holds a password.
class HttpFront {
public:
    /// Throws a one-line error if it cannot listen. Its connections take their files from the HTTP port's half of
    /// `openFiles` and their memory from `budget`, and the game's requests run in `turns`; all three outlive the front.
    HttpFront(Game& game, GameTurns& turns, const std::string& address, int port, int chatPort, Gate gate,
              const HttpDeadlines& deadlines, MemoryBudget& budget, OpenFiles& openFiles);
    /// Waits for the answers that the game still owes.
    ~HttpFront();

    int port() const;
    void setGate(Gate gate);

private:
    void handle(const HttpRequest& request, const ClientKey& client, const Respond& respond,
                const AwaitGame& awaitGame);
    /// The largest body that a request with this header may bring.
    std::size_t bodyLimit(const HttpRequest& header) const;
    /// Hands a game request to the game, unless a field of its form is past what its method takes.
    void play(const Parameters& form, const ClientKey& client, const Respond& respond, const AwaitGame& awaitGame);
    /// The replies of the checks before the login.
    std::string statusReply(const std::string& host) const;
    std::string versionReply(const std::string& versionCode) const;

    Game& game_;
    const int chatPort_;
    mutable std::mutex gateLock_;
    Gate gate_;
    /// Where the game's requests run. Its transactions take turns under one lock, on which the event loop must
    /// never wait.
    GameTurns& turns_;
    std::unique_ptr<HttpListener> listener_;
};

}  // namespace server
