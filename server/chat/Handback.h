#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>

namespace server {

class GameTurns;

namespace chat {

/// Where the game's worker hands back to the chat's loop what a frame's turn found, for as long as the loop is there.
class Handback {
public:
    explicit Handback(boost::asio::io_context& loop) : loop_(&loop) {}

    void post(std::function<void()> then);
    /// From now on what comes back is dropped: the loop is ending.
    void close();

private:
    std::mutex lock_;
    boost::asio::io_context* loop_;
};

/// Where the frames that need the game take their turns, among the HTTP front's requests, and how they come back.
struct Turns {
    GameTurns& game;
    const std::shared_ptr<Handback> handback;
};

}  // namespace chat
}  // namespace server
