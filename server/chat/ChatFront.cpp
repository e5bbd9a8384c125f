/*
 * Owns the chat's listener and passes settling on to it. Building the listener binds the port and
 * starts its thread, so a front that has been constructed is already serving.
 */
#include "chat/ChatFront.h"

#include <fmt/core.h>

#include <stdexcept>

#include "chat/ChatListener.h"
#include "common/Listening.h"

namespace server {

ChatFront::ChatFront(Game& game, GameTurns& turns, const std::string& address, int port,
                     std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
                     const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget) {
    try {
        listener_ = std::make_unique<chat::ChatListener>(game, turns, address, port, loginDeadline, answerDeadline,
                                                         clock, openFiles, budget);
        port_ = listener_->port();
    } catch (const boost::system::system_error& failure) {
        // Other exceptions pass through unchanged.
        throw std::runtime_error(
            fmt::format("cannot listen for chat on {}: {}", hostAndPort(address, port), failure.code().message()));
    }
}

// Defined here because the header only declares ChatListener, and the unique_ptr needs the whole
// type to delete it.
ChatFront::~ChatFront() = default;

void ChatFront::settle() { listener_->settle(); }

}  // namespace server
