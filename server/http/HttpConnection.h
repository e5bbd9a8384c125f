#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/ClientKey.h"
#include "common/Options.h"
#include "connections/ConnectionState.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"
#include "http/ArrivingBody.h"
#include "http/HeaderScanner.h"
#include "http/PendingAnswers.h"

namespace server {

using HttpRequest = boost::beast::http::request<ArrivingBody>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;
/// Takes the answer to a request once, on any thread.
using Respond = std::function<void(HttpResponse)>;
/// Tells the connection, within the handler, that its request waits for its turn with the game, and what it answers if
/// it gives way to a newcomer meanwhile. Gives what the game's worker asks as it takes the request: false once the
/// connection has given way, and then the request must not run.
using AwaitGame = std::function<std::function<bool()>(HttpResponse busy)>;
/// Answers a whole request. It is called on the event loop, so it must not wait for anything.
using HttpHandler =
    std::function<void(HttpRequest request, const ClientKey& client, Respond respond, const AwaitGame& awaitGame)>;
/// The largest body that a request with this header may bring, no more than kLargestBody; a larger one is refused with
/// 413 before any more of it is read. It is called on the event loop as soon as the header is in.
using BodyLimit = std::function<std::size_t(const HttpRequest& header)>;

/// One client's connection: reads its requests within the limits and deadlines, hands each whole request to the
/// handler and writes the answers back in order. It runs on a strand of the event loop and holds no thread while it
/// waits; its pending reads, writes and answers keep it alive.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    /// Without a limit of the body, every request may bring kLargestBody.
    HttpConnection(boost::asio::ip::tcp::socket socket, ClientKey client, const HttpDeadlines& deadlines,
                   const HttpHandler& handler, PendingAnswers& pending, MemoryBudget& budget,
                   const BodyLimit* bodyLimit = nullptr);
    ~HttpConnection();

    /// Takes a place among the port's open files and room in the budget, both or neither: false if the connection is
    /// to be closed at once. The place is given back when the connection ends; until then it gives way to a newcomer
    /// when the port's open files are full, unless the game runs its request at that moment, and the connection is
    /// closed. On the thread that accepts.
    bool admit(OpenFiles& files, std::size_t mostOfAnAddress);
    /// Once admitted, on its strand. A connection that gave way meanwhile has been closed already, and does nothing.
    void start();

private:
    class AwaitedAnswer;
    using Clock = std::chrono::steady_clock;

    /// The one place where the connection's state changes: its place among the open files and its memory are told.
    /// False once its memory has given way, or its request's, to be with the game; its place's giving way comes through
    /// onPlaceGone(). On its strand; but with `from`, on the game's worker as it takes the request that waits: the
    /// change is made only if the connection is in that state still, in its place and in its memory alike, and false
    /// else, with nothing changed, and then the request must not run.
    bool become(ConnectionState state, std::optional<ConnectionState> from = std::nullopt);

    void beginRequest(bool afterAnswer);
    void readSome();
    /// The one read under way on the socket, whatever it is for.
    void read(boost::asio::mutable_buffer into);
    void onRead(boost::system::error_code error, std::size_t count);
    /// Checks bytes that have just arrived at the end of the buffer, then parses.
    void consider(std::string_view fresh);
    void parse();
    /// Room in the budget for what the parser holds of the header so far; false once it has been refused for want of
    /// it.
    bool holdHeader();
    /// Room in the budget for the read buffer to hold that much; false if there is none.
    bool reserve(std::size_t bytes);
    /// The read buffer, with what it holds, in one of exactly that size, counted so; false, with nothing changed, if
    /// the budget has no room for it.
    bool refit(std::size_t bytes);
    /// Room in the budget for what the body may yet bring; false once the body has been refused for want of it.
    bool makeRoomForBody();
    /// Tells the connection on its strand what it has given up for another's room.
    MemoryBudget::Lose loser();
    void lose(MemoryBudget::Loss loss);
    /// Told on its strand that its place among the open files has gone to a newcomer, from that state.
    void onPlaceGone(ConnectionState from);
    /// Its request that waits for the game has given way: it is answered busy and does not run.
    void answerBusy();
    /// False while the parsing must wait for the interim answer to be written.
    bool onHeader();
    void dispatch();
    void answer(HttpResponse response);
    void refuse(boost::beast::http::status status);
    /// Within the answer's deadline, or a shorter one.
    void write(HttpResponse response, std::optional<Clock::duration> within = std::nullopt);
    void onWritten(boost::system::error_code error, bool keepAlive);

    void arm(Clock::time_point due);
    void onDeadline();
    /// Ends the connection after its last answer without cutting that answer off.
    void finish();
    /// Reads and drops what the peer still sends after the last answer.
    void discard();
    void onDiscarded(boost::system::error_code error, std::size_t count);
    void close();

    boost::asio::ip::tcp::socket socket_;
    std::shared_ptr<OpenFiles::Place> place_;
    /// Its place has gone while its request was with the game or being answered.
    bool placeGone_ = false;
    /// While its request waits for the game's turn: what it answers if its place goes meanwhile.
    std::optional<HttpResponse> busy_;
    const HttpDeadlines& deadlines_;
    const HttpHandler& handler_;
    const BodyLimit* bodyLimit_;
    PendingAnswers& pending_;
    MemoryBudget& budget_;
    /// Whom every share counts the connection's holdings under.
    const ClientKey client_;

    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<ArrivingBody>> parser_;
    HeaderScanner scanner_;
    bool keepAlive_ = false, isHead_ = false, continuing_ = false;
    /// A read is under way; asio allows one at a time on a socket.
    bool reading_ = false;
    /// A refusal that waits for the interim answer to be written.
    std::optional<HttpResponse> afterContinue_;
    /// The connection as the budget knows it, while it is open; and as the game's worker looks it up, kept after.
    std::optional<MemoryBudget::Connection> held_;
    MemoryBudget::Connection heldAs_ = 0;
    /// What the parsed header of the request under way and the room for its body hold.
    std::size_t headerRoom_ = 0, bodyRoom_ = 0;

    /// Changed on its strand, and once by the game's worker as it takes the request.
    std::atomic<ConnectionState> state_ = ConnectionState::kReadingHeader;
    /// Its start has run; its memory gave way before that, and it ends as it starts.
    bool started_ = false, gaveWayEarly_ = false;
    boost::asio::steady_timer timer_;
    /// Tells the deadline that counts from those set before; a timer that has fired cannot be recalled.
    std::uint64_t generation_ = 0;
    Clock::time_point headerDue_;
    std::size_t lingeringBytes_ = 0;
};

}  // namespace server
