/*
 * Gives the connection a single timer for its deadlines: arming it replaces the one before, and on
 * expiry the current state decides between a 408 answer and closing.
 */
#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {

void HttpConnection::arm(Clock::time_point due) {
    // Cancelling can't recall a wait that has already expired: its queued handler still runs
    // without an error, and only the outdated number stops it.
    const std::uint64_t generation = ++generation_;
    if (due == Clock::time_point::max()) {
        timer_.cancel();
        return;
    }
    timer_.expires_at(due);
    timer_.async_wait([connection = weak_from_this(), generation](error_code error) {
        const auto self = connection.lock();
        if (!error && self && self->generation_ == generation) self->onDeadline();
    });
}

void HttpConnection::onDeadline() {
    switch (state_) {
        case State::kReadingHeader:
        case State::kReadingBody: return refuse(http::status::request_timeout);
        // An answer that the peer does not take is dropped; an idle connection goes quietly.
        case State::kAnswering:
        case State::kIdle:
        case State::kLingering: return close();
        default: return;
    }
}

}  // namespace server
