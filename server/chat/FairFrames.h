#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "admission/FairOrder.h"

namespace server::chat {

class ChatConnection;

/// The connections that have a whole frame for the room, which take their turns one frame at a time by network and
/// address, so that the chat's own time goes by network as the game's does: a crowd of a thousand connections of one
/// network that send all they can holds up a player of another by about one frame, not a frame of each of them. A
/// connection offers one frame at a time, and is not read meanwhile. For the chat's thread alone.
class FairFrames {
public:
    explicit FairFrames(boost::asio::io_context& loop, std::uint64_t& events) : loop_(loop), events_(events) {}

    void offer(std::shared_ptr<ChatConnection> connection);

private:
    /// A few frames, then the loop's other handlers: the reads, the writes and the accepts.
    void takeSome();

    boost::asio::io_context& loop_;
    std::uint64_t& events_;
    FairOrder order_ = FairOrder::forgetting();
    /// Of each address, its connections that have offered a frame, in the order they came; each one keeps its
    /// connection until its turn.
    std::map<std::string, std::deque<std::shared_ptr<ChatConnection>>> waiting_;
    bool isTaking_ = false;
};

}  // namespace server::chat
