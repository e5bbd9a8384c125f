#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Server.h"

namespace httplib {
class Server;
}

namespace server {

class Game;

/// Serves the status, version, passport and game paths on one port for as long as it lives. It logs no request, since
/// every query holds a password.
class HttpFront {
public:
    /// Throws a one-line error if it cannot listen.
    HttpFront(Game& game, const std::string& address, int port, int chatPort, Gate gate);
    ~HttpFront();

    int port() const { return port_; }
    void setGate(Gate gate);

private:
    void addRoutes(Game& game, int chatPort);
    /// The replies of the checks before the login.
    std::string statusReply(const std::string& host, int chatPort) const;
    std::string versionReply(const std::string& versionCode) const;

    mutable std::mutex gateLock_;
    Gate gate_;

    std::unique_ptr<httplib::Server> http_;
    int port_;
    std::thread listener_;
};

}  // namespace server
