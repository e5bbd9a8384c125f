#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>

#include "common/ClientKey.h"
#include "connections/HandlerMemory.h"

namespace server {

class GameTurns;

namespace chat {

class FairFrames;

/// A word to the chat's loop made ready beforehand, where a failure costs nothing but the frame about to be sent on:
/// what it does on the loop, and the memory that posting it takes, so that telling it later allocates nothing. It is
/// told once at most.
class Notice {
public:
    explicit Notice(std::function<void()> action) : action_(std::move(action)) {}
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

private:
    friend class ChatInbox;
    HandlerMemory memory_;
    const std::function<void()> action_;
};

/// Where the game's worker hands back to the chat's loop what a frame's turn found, for as long as the loop is there.
/// It is taken there in the fair order of the room's work, as the client's next turn, not in the order it came back:
/// a crowd's answers that came back first would otherwise hold up another network's by all of theirs.
class ChatInbox {
public:
    ChatInbox(boost::asio::io_context& loop, FairFrames& frames) : loop_(&loop), frames_(frames) {}

    /// Throws if it cannot be handed back, for want of memory. On the loop, what fails to take it in the fair order
    /// takes it at once instead.
    void post(const Holder& client, std::function<void()> then);
    /// Tells the loop now, out of the fair order, allocating nothing: for a frame whose turn could not come back.
    void tell(const std::shared_ptr<Notice>& notice) noexcept;
    /// From now on what comes back is dropped: the loop is ending.
    void close();

private:
    std::mutex lock_;
    boost::asio::io_context* loop_;
    /// On the loop's thread alone.
    FairFrames& frames_;
};

/// Where the frames that need the game take their turns, among the HTTP front's requests, and how they come back.
struct Turns {
    GameTurns& game;
    const std::shared_ptr<ChatInbox> inbox;
};

}  // namespace chat
}  // namespace server
