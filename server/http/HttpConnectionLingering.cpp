#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {

// The peer reads the answer while the server reads what it still sends, until it closes its side. Closing with bytes
// unread would reset the connection, and a reset throws away what of the answer the peer has not read yet.
void HttpConnection::finish() {
    error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    lingeringBytes_ = 0;
    become(State::kLingering);
    arm(Clock::now() + kLingering);
    discard();
}

// A read begun before the last answer, as when a deadline or another body refused this one, serves as the first. What
// a large header grew the buffer to is not needed to read and drop, and goes.
void HttpConnection::discard() {
    if (reading_) return;
    buffer_.consume(buffer_.size());
    if (buffer_.capacity() != kReadChunk && !refit(kReadChunk)) return close();
    read(buffer_.prepare(kReadChunk));
}

void HttpConnection::onDiscarded(error_code error, std::size_t count) {
    lingeringBytes_ += count;
    error || lingeringBytes_ > kMostLingeringBytes ? close() : discard();
}

}  // namespace server
