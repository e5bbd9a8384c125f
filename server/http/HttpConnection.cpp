#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, ClientKey client, const HttpDeadlines& deadlines,
                               const HttpHandler& handler, PendingAnswers& pending, MemoryBudget& budget,
                               const BodyLimit* bodyLimit)
    : socket_(std::move(socket)),
      deadlines_(deadlines),
      handler_(handler),
      bodyLimit_(bodyLimit),
      pending_(pending),
      budget_(budget),
      client_(std::move(client)),
      timer_(socket_.get_executor()) {}

HttpConnection::~HttpConnection() {
    if (held_) budget_.close(*held_);
}

void HttpConnection::start() {
    started_ = true;
    // It may have given way already, between its admission and now, and its place may have closed it.
    if (gaveWayEarly_ || state_ == State::kClosing) return close();
    error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    beginRequest(false);
}

bool HttpConnection::become(State state, std::optional<State> from) {
    if (from) {
        // On the game's worker, while the strand may be closing the connection: what it reads here is not changed
        // after the admission.
        if (!place_->moveState(*from, state) || !budget_.moveState(heldAs_, *from, state)) return false;
        state_ = state;
        return true;
    }
    state_ = state;
    // A place that has given way is told nothing more: the connection is closing, or ends after its answer.
    if (place_) place_->setState(state);
    return held_ && budget_.setState(*held_, state);
}

void HttpConnection::close() {
    become(State::kClosing);
    ++generation_;
    timer_.cancel();
    error_code ignored;
    socket_.close(ignored);
    if (held_) budget_.close(*std::exchange(held_, std::nullopt));
}

}  // namespace server
