/*
 * Exchanges JSON messages over a socket, each written as one line and read until its line feed.
 */
#include "Channel.h"

#include <sys/socket.h>
#include <unistd.h>

Channel::~Channel() { close(socket_); }

void Channel::send(const engine::Json& message) {
    const std::string line = message.write() + '\n';
    ::send(socket_, line.data(), line.size(), MSG_NOSIGNAL);
}

// The two sides take turns, so nothing ever follows the line feed.
std::optional<engine::Json> Channel::receive() {
    std::string line;
    while (!line.ends_with('\n')) {
        char block[4096];
        const ssize_t count = recv(socket_, block, sizeof block, 0);
        if (count > 0) {
            // A message may arrive in several blocks.
            line.append(block, count);
        } else if (count == 0 || errno != EINTR) {
            return std::nullopt;
        }
    }
    return engine::Json::parse(line).value_or(engine::Json::object({{"error", "an unreadable message"}}));
}

// Only the sending half closes, so replies can still be received.
void Channel::finishSending() { shutdown(socket_, SHUT_WR); }
