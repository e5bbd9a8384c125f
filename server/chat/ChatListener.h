#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "chat/ChatConnection.h"
#include "chat/ChatInbox.h"
#include "chat/FairFrames.h"
#include "chat/Room.h"
#include "connections/HandlerMemory.h"

namespace server {

class Game;
class GameTurns;
class MemoryBudget;
class OpenFiles;

namespace chat {

/// Accepts the chat's connections and runs them, the room and their fair frames on a loop of one thread of its own.
class ChatListener {
public:
    /// Throws the system's error if it cannot listen.
    ChatListener(Game& game, GameTurns& turns, const std::string& address, int port,
                 std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
                 const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget);
    ~ChatListener();

    int port() const { return acceptor_.local_endpoint().port(); }

    /// Returns once every frame that has reached the server is answered and the answers have reached their peers.
    void settle();

private:
    void accept();
    /// A failure while one connection is taken ends that connection alone: the port goes on accepting.
    void takeAlone(boost::asio::ip::tcp::socket socket);
    /// Gives the connection its place and starts it, or closes it.
    void take(boost::asio::ip::tcp::socket socket);
    /// On the listener's thread.
    bool isQuiet();
    /// With no descriptor to be had, trying again at once would spin; and when waiting for connections fails for want
    /// of memory, the port would accept no more. It waits in memory of its own, so that it cannot fail likewise.
    void acceptLater();

    const std::chrono::milliseconds loginDeadline_, answerDeadline_;
    OpenFiles& openFiles_;
    MemoryBudget& budget_;
    // Before io_, whose end frees the connections.
    Room room_;
    /// Its inbox is kept by the frames that wait for the game, which may come back after the front has gone.
    const Turns turns_;
    ChatConnections connections_;
    boost::asio::io_context io_;
    /// For the listener's thread alone.
    std::uint64_t events_ = 0;
    /// After io_, as the connections that it keeps are freed before the loop that they belong to.
    FairFrames frames_{io_, events_};
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer pause_{io_};
    HandlerMemory pauseMemory_;
    std::thread thread_;
};

}  // namespace chat
}  // namespace server
