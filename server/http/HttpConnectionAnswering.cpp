#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {

/// Keeps a connection for the answer that it waits for, wherever that comes from. The connection is let go on its own
/// strand, and the answer is counted as owed until then, so that the loop outlives the connection.
class HttpConnection::AwaitedAnswer {
public:
    AwaitedAnswer(std::shared_ptr<HttpConnection> connection, PendingAnswer owed)
        : owed_(std::move(owed)), strand_(connection->socket_.get_executor()), connection_(std::move(connection)) {}
    ~AwaitedAnswer() {
        asio::post(strand_, [connection = std::move(connection_)] {});
    }
    AwaitedAnswer(const AwaitedAnswer&) = delete;
    AwaitedAnswer& operator=(const AwaitedAnswer&) = delete;

    void answer(HttpResponse response) {
        asio::post(strand_, [connection = connection_, response = std::move(response)]() mutable {
            connection->answer(std::move(response));
        });
    }

private:
    // In this order, so that the count goes last.
    PendingAnswer owed_;
    asio::any_io_executor strand_;
    std::shared_ptr<HttpConnection> connection_;
};

void HttpConnection::dispatch() {
    // A body that has just given way is not run.
    if (!become(State::kWithGame)) return refuse(http::status::service_unavailable);
    HttpRequest request = parser_->release();
    isHead_ = request.method() == http::verb::head;
    keepAlive_ = request.version() == 11 && request.keep_alive();
    // The handler may take as long as the game needs; meanwhile nothing is read.
    arm(Clock::time_point::max());
    const auto owed = std::make_shared<AwaitedAnswer>(shared_from_this(), pending_.begin());
    // Until the game takes it, a request that waits for its turn may give way, and is then answered at once. The game's
    // worker takes it only while both its place and its memory still have it waiting, on the worker's thread.
    const AwaitGame awaitGame = [this](HttpResponse busy) -> std::function<bool()> {
        busy.keep_alive(false);
        busy_ = std::move(busy);
        become(State::kAwaitingGame);
        return [this] { return become(State::kWithGame, State::kAwaitingGame); };
    };
    // The request keeps its room until its answer comes: the game holds what it needs of it until it has run it.
    handler_(
        std::move(request), client_, [owed](HttpResponse response) { owed->answer(std::move(response)); }, awaitGame);
}

void HttpConnection::answer(HttpResponse response) {
    if (state_ != State::kWithGame && state_ != State::kAwaitingGame) return;
    busy_.reset();
    response.keep_alive(keepAlive_ && !placeGone_);
    write(std::move(response));
}

void HttpConnection::refuse(http::status status) {
    // A refused request is never used: what it holds goes now rather than after the answer and the wait for the peer
    // to close.
    if (held_) budget_.holdRequest(*held_, 0);
    headerRoom_ = bodyRoom_ = 0;
    parser_.reset();
    HttpResponse response{status, 11};
    response.keep_alive(false);
    write(std::move(response));
}

void HttpConnection::write(HttpResponse response, std::optional<Clock::duration> within) {
    const Clock::time_point due = Clock::now() + within.value_or(deadlines_.answer);
    if (continuing_) {
        // It follows the interim answer that is still on its way, within the same deadline.
        become(State::kAnswering);
        arm(due);
        afterContinue_ = std::move(response);
        return;
    }
    response.version(11);
    response.prepare_payload();
    // The length of what a GET would have had, without it.
    if (isHead_) response.body().clear();
    become(State::kAnswering);
    arm(due);
    const auto message = std::make_shared<HttpResponse>(std::move(response));
    if (held_) budget_.holdAnswer(*held_, message->body().capacity());
    http::async_write(socket_, *message, [self = shared_from_this(), message](error_code error, std::size_t) {
        self->onWritten(error, message->keep_alive());
    });
}

void HttpConnection::onWritten(error_code error, bool keepAlive) {
    if (state_ != State::kAnswering) return;
    if (held_) budget_.giveBackAnswer(*held_);
    if (error) return close();
    keepAlive && !placeGone_ ? beginRequest(true) : finish();
}

}  // namespace server
