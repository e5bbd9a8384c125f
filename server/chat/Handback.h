#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>

#include "common/ClientKey.h"

namespace server {

class GameTurns;

namespace chat {

class FairFrames;

/// Where the game's worker hands back to the chat's loop what a frame's turn found, for as long as the loop is there.
/// It is taken there in the fair order of the room's work, as the client's next turn, not in the order it came back:
/// a crowd's answers that came back first would otherwise hold up another network's by all of theirs.
class Handback {
public:
    Handback(boost::asio::io_context& loop, FairFrames& frames) : loop_(&loop), frames_(frames) {}

    void post(const Holder& client, std::function<void()> then);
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
    const std::shared_ptr<Handback> handback;
};

}  // namespace chat
}  // namespace server
