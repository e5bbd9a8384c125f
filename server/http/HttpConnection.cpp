#include "http/HttpConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/write.hpp>
#include <utility>

#include "connections/ToldOnItsExecutor.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

/// What one read asks for. A connection that waits holds this much and no more.
constexpr std::size_t kReadChunk = 4 << 10;
/// What may wait in the buffer: a whole header, or a chunk line of a body, and one read.
constexpr std::size_t kLargestBuffered = kLargestHeader + kReadChunk;
/// After the last answer, how long and how much of what the peer still sends is read and dropped before the connection
/// is closed. A body that announces more than the limit is refused as soon as its header is in, and a client that sends
/// one of up to twice the limit before it reads still reads its 413.
constexpr std::chrono::seconds kLingering{2};
constexpr std::size_t kMostLingeringBytes = 2 * kLargestBody;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

http::status statusOf(error_code error) {
    if (error == http::error::header_limit) return http::status::request_header_fields_too_large;
    if (error == http::error::body_limit) return http::status::payload_too_large;
    return http::status::bad_request;
}

bool expectsContinue(const HttpRequest& request) {
    return request.version() == 11 && boost::beast::iequals(request[http::field::expect], "100-continue");
}

/// What the parser keeps for each field of a header besides its text: the links that order the fields and the
/// allocator's own header, 55 and 8 bytes.
constexpr std::size_t kFieldCost = 64;

/// What the parser keeps of a header, field by field as their lines arrive: the target, and each field in a block of
/// its own with its name, its value and their separators.
std::size_t heldByHeader(const HttpRequest& request) {
    std::size_t bytes = kFieldCost + request.method_string().size() + request.target().size();
    for (const auto& field : request) bytes += kFieldCost + field.name_string().size() + field.value().size() + 4;
    return bytes;
}

using State = ConnectionState;

}  // namespace

std::size_t ArrivingBody::grownTo(std::size_t capacity, std::size_t needed, std::optional<std::uint64_t> declared) {
    const std::size_t most =
        std::max<std::size_t>(needed, declared ? std::min<std::uint64_t>(*declared, kLargestBody) : kLargestBody);
    return std::max(needed, std::min(2 * capacity, most));
}

void ArrivingBody::reader::grow(std::size_t needed) {
    std::string grown;
    grown.reserve(grownTo(body_.capacity(), needed, declared_));
    grown += body_;
    body_.swap(grown);
}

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

PendingAnswer PendingAnswers::begin() {
    const std::lock_guard lock(lock_);
    ++count_;
    return std::make_shared<AtLastRelease>([this] {
        const std::lock_guard lock(lock_);
        if (--count_ == 0) none_.notify_all();
    });
}

void PendingAnswers::awaitNone() {
    std::unique_lock lock(lock_);
    none_.wait(lock, [this] { return count_ == 0; });
}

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

// Memory is the last check: what gives way for it gives way only once the open files have room, and nothing gives way
// for open files unless the memory has.
bool HttpConnection::admit(OpenFiles& files, std::size_t mostOfAnAddress) {
    const auto placeGone = toldOnItsExecutor(weak_from_this(), socket_.get_executor(), &HttpConnection::onPlaceGone);
    MemoryBudget::Losers told = budget_.tellLater();
    place_ = files.admit(OpenFiles::Port::kHttp, client_, placeGone, {.open = mostOfAnAddress}, [&] {
        held_ = budget_.open(client_, loser(), told);
        if (held_) heldAs_ = *held_;
        return held_.has_value();
    });
    return place_ != nullptr;
}

void HttpConnection::start() {
    started_ = true;
    // It may have given way already, between its admission and now, and its place may have closed it.
    if (gaveWayEarly_ || state_ == State::kClosing) return close();
    error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    beginRequest(false);
}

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

bool HttpConnection::holdHeader() {
    headerRoom_ = heldByHeader(parser_->get());
    if (budget_.holdRequest(*held_, headerRoom_ + bodyRoom_)) return true;
    refuse(http::status::service_unavailable);
    return false;
}

bool HttpConnection::reserve(std::size_t bytes) { return bytes <= buffer_.capacity() || refit(bytes); }

// The buffer grows to what it must hold and no more, so that the budget counts what it takes: the library's own growth
// would double it.
bool HttpConnection::refit(std::size_t bytes) {
    if (!held_ || !budget_.holdBuffers(*held_, bytes)) return false;
    boost::beast::flat_buffer fitted;
    fitted.reserve(bytes);
    fitted.commit(asio::buffer_copy(fitted.prepare(buffer_.size()), buffer_.data()));
    buffer_ = std::move(fitted);
    return true;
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

// A body of a declared length takes its room at once, so that a crowd of such headers is refused while it is still
// cheap to refuse; a chunked one takes room as its string grows for the next read, as its chunks come.
bool HttpConnection::makeRoomForBody() {
    const std::string& body = parser_->get().body();
    const boost::optional<std::uint64_t> declared = parser_->content_length();
    const std::size_t needed =
        declared ? *declared
                 : std::max(body.capacity(), ArrivingBody::grownTo(body.capacity(), body.size() + kReadChunk, {}));
    if (needed <= bodyRoom_) return true;
    if (!budget_.holdRequest(*held_, headerRoom_ + needed)) {
        refuse(http::status::service_unavailable);
        return false;
    }
    bodyRoom_ = needed;
    return true;
}

MemoryBudget::Lose HttpConnection::loser() {
    return toldOnItsExecutor(weak_from_this(), socket_.get_executor(), &HttpConnection::lose);
}

// Its request is not run: a body that has yet to come whole is refused, and a request that waits for the game is told
// that the server is busy. Unless it has come whole, been refused or been answered already.
void HttpConnection::lose(MemoryBudget::Loss loss) {
    // Its memory may give way on another thread as soon as it is taken, while the accepting thread still admits the
    // connection: until it starts, nothing of what that sets may be read. Before it starts it holds only itself.
    if (!started_) {
        gaveWayEarly_ = true;
        return;
    }
    if (loss == MemoryBudget::Loss::kRequest) {
        if (state_ == State::kReadingBody) refuse(http::status::service_unavailable);
        if (state_ == State::kAwaitingGame) answerBusy();
        return;
    }
    // What it held counts as free already.
    if (state_ != State::kClosing) close();
}

// A request that waits for the game will not run now, and is told that the server is busy. One that is being answered
// otherwise came meanwhile, after its place went: its answer is owed, so the connection, which holds one file more than
// the count says, ends after that answer rather than wait for another request.
void HttpConnection::onPlaceGone(State from) {
    switch (state_) {
        case State::kAwaitingGame:
            if (busy_) return answerBusy();
            break;
        case State::kWithGame: break;
        case State::kAnswering:
            if (from == State::kAnswering) return close();
            break;
        case State::kClosing: return;
        default: return close();
    }
    placeGone_ = true;
}

void HttpConnection::answerBusy() {
    if (busy_) write(*std::exchange(busy_, std::nullopt), kLingering);
}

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

void HttpConnection::arm(Clock::time_point due) {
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

void HttpConnection::close() {
    become(State::kClosing);
    ++generation_;
    timer_.cancel();
    error_code ignored;
    socket_.close(ignored);
    if (held_) budget_.close(*std::exchange(held_, std::nullopt));
}

}  // namespace server
