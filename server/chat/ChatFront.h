#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace server {

class Game;
class GameTurns;
class MemoryBudget;
class OpenFiles;
namespace chat {
class ChatListener;
}

/// Serves the chat on a TCP port and a thread of its own for as long as it lives. The game sends no keep-alive, so an
/// idle connection stays open once it has logged in; before that it has until the login deadline. A peer that takes
/// nothing of what waits for it for the answer deadline is closed.
class ChatFront {
public:
    /// Throws a one-line error if it cannot listen. The clock is the server's, if it is not the system's. Its
    /// connections take their files from the chat port's half of `openFiles` and their memory, their frames waiting
    /// for their peers included, from `budget`, and the frames that need the game take their turns among the HTTP
    /// front's requests in `turns`; all three outlive the front.
    ChatFront(Game& game, GameTurns& turns, const std::string& address, int port,
              std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
              const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget);
    ~ChatFront();

    int port() const { return port_; }
    /// Returns once every frame that has reached the server is answered and the answers have reached their peers.
    /// For hosts whose clock must not run on while a message is on its way.
    void settle();

private:
    std::unique_ptr<chat::ChatListener> listener_;
    int port_;
};

}  // namespace server
