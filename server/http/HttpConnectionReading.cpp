#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {
namespace {

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

http::status statusOf(error_code error) {
    if (error == http::error::header_limit) return http::status::request_header_fields_too_large;
    if (error == http::error::body_limit) return http::status::payload_too_large;
    return http::status::bad_request;
}

bool expectsContinue(const HttpRequest& request) {
    return request.version() == 11 && boost::beast::iequals(request[http::field::expect], "100-continue");
}

}  // namespace

// The header is due within its deadline of the connection or of the last answer. A connection kept open that sends
// nothing more is closed sooner, and without an answer, since the client has asked for nothing.
void HttpConnection::beginRequest(bool afterAnswer) {
    parser_.emplace();
    parser_->header_limit(kLargestHeader);
    parser_->body_limit(kLargestBody);
    scanner_ = {};
    isHead_ = false;
    headerRoom_ = bodyRoom_ = 0;
    // What a large header grew the buffer to goes back between requests.
    if (!reading_ && buffer_.size() == 0) buffer_.shrink_to_fit();
    const bool isIdle = afterAnswer && buffer_.size() == 0;
    if (!become(isIdle ? State::kIdle : State::kReadingHeader) || !budget_.holdBuffers(*held_, buffer_.capacity()))
        return close();
    headerDue_ = Clock::now() + deadlines_.header;
    arm(isIdle ? Clock::now() + deadlines_.idle : headerDue_);
    // What came after the last request belongs to this one.
    const auto waiting = buffer_.cdata();
    consider(std::string_view(static_cast<const char*>(waiting.data()), waiting.size()));
}

void HttpConnection::readSome() {
    if (!parser_->is_header_done() && scanner_.room() == 0) return refuse(http::status::bad_request);
    if (parser_->is_header_done() && !makeRoomForBody()) return;
    // While the header comes, no more is read than its limits allow.
    const std::size_t wanted = parser_->is_header_done() ? kReadChunk : std::min(kReadChunk, scanner_.room());
    if (buffer_.size() + wanted > kLargestBuffered) return refuse(http::status::bad_request);
    if (!reserve(buffer_.size() + wanted)) return refuse(http::status::service_unavailable);
    read(buffer_.prepare(wanted));
}

void HttpConnection::read(asio::mutable_buffer into) {
    reading_ = true;
    socket_.async_read_some(into, [self = shared_from_this()](error_code error, std::size_t count) {
        self->reading_ = false;
        self->onRead(error, count);
    });
}

void HttpConnection::onRead(error_code error, std::size_t count) {
    if (state_ == State::kLingering) return onDiscarded(error, count);
    if (state_ != State::kReadingHeader && state_ != State::kReadingBody && state_ != State::kIdle) return;
    if (error) return close();
    buffer_.commit(count);
    if (state_ == State::kIdle) {
        become(State::kReadingHeader);
        arm(headerDue_);
    }
    const auto all = buffer_.cdata();
    consider(std::string_view(static_cast<const char*>(all.data()) + all.size() - count, count));
}

void HttpConnection::consider(std::string_view fresh) {
    if (!parser_->is_header_done()) {
        switch (scanner_.scan(fresh)) {
            case HeaderScanner::Verdict::kRequestLineTooLong: return refuse(http::status::uri_too_long);
            case HeaderScanner::Verdict::kHeaderTooLarge: return refuse(http::status::request_header_fields_too_large);
            default: break;
        }
    }
    parse();
}

void HttpConnection::parse() {
    while (buffer_.size() > 0 && !parser_->is_done()) {
        const bool hadHeader = parser_->is_header_done();
        error_code error;
        const std::size_t used = parser_->put(buffer_.cdata(), error);
        buffer_.consume(used);
        if (error == http::error::need_more) break;
        if (error) return refuse(statusOf(error));
        if (!hadHeader && parser_->is_header_done() && !onHeader()) return;
        if (used == 0) break;
    }
    if (parser_->is_done()) return dispatch();
    // The parser keeps each field as its line arrives.
    if (!parser_->is_header_done() && !holdHeader()) return;
    readSome();
}

bool HttpConnection::onHeader() {
    if (!holdHeader()) return false;
    if (parser_->is_done()) return true;
    // What its path and method take, which the parser holds a chunked body to as it comes.
    const std::size_t limit =
        bodyLimit_ && *bodyLimit_ ? std::min((*bodyLimit_)(parser_->get()), kLargestBody) : kLargestBody;
    if (parser_->content_length().value_or(0) > limit) {
        refuse(http::status::payload_too_large);
        return false;
    }
    parser_->body_limit(limit);
    // Refused before any of it is read, and before the client that asks is told to send it.
    if (!makeRoomForBody()) return false;
    if (!become(State::kReadingBody)) {
        close();
        return false;
    }
    arm(Clock::now() + deadlines_.body);
    // A client that asks waits for this before it sends its body, and some wait a second when it does not come.
    if (!expectsContinue(parser_->get())) return true;
    continuing_ = true;
    asio::async_write(socket_, asio::buffer(kContinue), [self = shared_from_this()](error_code error, std::size_t) {
        self->continuing_ = false;
        if (std::optional<HttpResponse> refusal = std::exchange(self->afterContinue_, std::nullopt)) {
            if (self->state_ != State::kAnswering) return;  // its deadline has passed
            return error ? self->close() : self->write(std::move(*refusal));
        }
        if (self->state_ != State::kReadingBody) return;
        error ? self->close() : self->parse();
    });
    return false;
}

}  // namespace server
