#include "http/HttpListener.h"

#include <fmt/core.h>
#include <malloc.h>

#include <algorithm>
#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <cerrno>

#include "common/Listening.h"

namespace server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

/// Connections that the kernel keeps for us until the listener takes them: as many as the system allows. With a queue
/// of 5 a crowd that arrived at once lost its attempts, and one of 511 was seen full under a crowd of strangers; a
/// client whose attempt is dropped tries again only after a second.
constexpr int kListenQueue = tcp::socket::max_listen_connections;
constexpr std::chrono::milliseconds kPauseAfterFailure{100};
/// With one, a burst of hundreds of connections at once waited for each other longer than it did for the workers of
/// the front before; a second halves that.
constexpr int kLoopThreads = 2;
/// The allocator keeps what is freed for later, and hands back only the end of its heaps: without being asked, it kept
/// most of the memory that a crowd's connections, headers, bodies and answers took after they had gone.
constexpr std::chrono::seconds kBetweenReturns{1};
/// Less than this freed since the last return is not worth walking the heaps for.
constexpr std::size_t kWorthReturning = 4 << 20;

}  // namespace

HttpListener::HttpListener(const std::string& address, int port, const HttpDeadlines& deadlines, MemoryBudget& budget,
                           OpenFiles& openFiles, HttpHandler handler, BodyLimit bodyLimit)
    : deadlines_(deadlines),
      handler_([this, handler = std::move(handler)](HttpRequest request, const ClientKey& client, Respond respond,
                                                    const AwaitGame& awaitGame) {
          if (!stopping_) handler(std::move(request), client, std::move(respond), awaitGame);
      }),
      bodyLimit_(std::move(bodyLimit)),
      budget_(budget),
      openFiles_(openFiles),
      work_(loop_.get_executor()),
      returning_(asio::make_strand(loop_)),
      returnTimer_(returning_),
      acceptor_(accepting_),
      pause_(accepting_) {
    listen(address, port);
    accept();
    asio::post(returning_, [this] { returnMemory(); });
    for (int thread = 0; thread < kLoopThreads; ++thread)
        threads_.emplace_back([this] { runLoop(loop_, failedConnections_, "a connection failed"); });
    acceptThread_ = std::thread([this] { runLoop(accepting_, failedConnections_, "a connection failed"); });
}

HttpListener::~HttpListener() {
    asio::post(accepting_, [this] {
        stopping_ = true;
        error_code ignored;
        acceptor_.close(ignored);
        pause_.cancel();
    });
    // With nothing left to wait for, the accepting's loop ends.
    acceptThread_.join();
    asio::post(returning_, [this] { returnTimer_.cancel(); });
    // Their answers come back through the loop, so it runs until they have.
    pending_.awaitNone();
    loop_.stop();
    for (std::thread& thread : threads_) thread.join();
}

void HttpListener::listen(const std::string& address, int port) {
    if (listenOn(acceptor_, address, port, kListenQueue))
        throw std::runtime_error(fmt::format("cannot listen on {}; is the port taken?", hostAndPort(address, port)));
    port_ = acceptor_.local_endpoint().port();
}

void HttpListener::accept() {
    try {
        acceptor_.async_accept(asio::make_strand(loop_),
                               [this](error_code error, tcp::socket socket) { onAccept(error, std::move(socket)); });
    } catch (...) {
        failedConnections_.writeCaught("the server could not wait for connections");
        acceptLater();
    }
}

void HttpListener::acceptLater() {
    pause_.expires_after(kPauseAfterFailure);
    pause_.async_wait(asio::bind_allocator(pauseMemory_.allocator(), [this](error_code cancelled) {
        if (!cancelled) accept();
    }));
}

void HttpListener::onAccept(error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (error && error != asio::error::connection_aborted) {
        if (error == asio::error::no_descriptors || error.value() == ENFILE) openFiles_.warn(OpenFiles::Port::kHttp);
        // Whatever failed stays so for a moment; trying again at once would only spin.
        return acceptLater();
    }
    // A failure while one connection is taken ends that connection alone: the port goes on accepting.
    try {
        if (!error) take(std::move(socket));
    } catch (...) {
        failedConnections_.writeCaught("a connection failed");
    }
    accept();
}

void HttpListener::take(tcp::socket socket) {
    error_code gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    if (gone) return;
    const auto strand = socket.get_executor();
    const auto connection = std::make_shared<HttpConnection>(std::move(socket), ClientKey::of(peer.address()),
                                                             deadlines_, handler_, pending_, budget_, &bodyLimit_);
    if (connection->admit(openFiles_, kMostConnectionsFromOneAddress))
        asio::post(strand, [connection] { connection->start(); });
}

void HttpListener::returnMemory() {
    if (budget_.takeGivenBack() >= kWorthReturning) malloc_trim(0);
    // The server's one timer of a second also tells what the logs have left out of bursts that are over.
    FailureLog::writeAllLeftOut();
    returnTimer_.expires_after(kBetweenReturns);
    returnTimer_.async_wait([this](error_code cancelled) {
        if (!cancelled && !stopping_) returnMemory();
    });
}

}  // namespace server
