#pragma once

#include <memory>
#include <string>
#include <thread>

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
    HttpFront(Game& game, const std::string& address, int port, int chatPort);
    ~HttpFront();

    int port() const { return port_; }

private:
    void addRoutes(Game& game, int chatPort);

    std::unique_ptr<httplib::Server> http_;
    int port_;
    std::thread listener_;
};

}  // namespace server
