#include "http/HttpListener.h"

#include <fmt/core.h>
#include <malloc.h>

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <cerrno>
#include <future>

#include "core/Listening.h"
#include "core/OpenFiles.h"

namespace server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

/// Connections that the kernel keeps for us until the listener takes them, as common web servers have it. With a
/// queue of 5, a crowd that arrives at once loses its attempts, and each client tries again only after a second.
constexpr int kListenQueue = 511;
/// Descriptors kept for the database, the chat and the game's own files when connections come near the limit.
constexpr int kDescriptorsKeptFree = 64;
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

HttpListener::HttpListener(const std::string& address, int port, const HttpDeadlines& deadlines,
                           std::size_t memoryBudget, HttpHandler handler)
    : deadlines_(deadlines),
      handler_([this, handler = std::move(handler)](HttpRequest request, const ClientKey& client, Respond respond) {
          if (!stopping_) handler(std::move(request), client, std::move(respond));
      }),
      budget_(memoryBudget),
      descriptorLimit_(openFileLimit()),
      work_(loop_.get_executor()),
      accepting_(asio::make_strand(loop_)),
      acceptor_(accepting_),
      pause_(accepting_),
      returning_(accepting_) {
    listen(address, port);
    accept();
    returnMemory();
    for (int thread = 0; thread < kLoopThreads; ++thread)
        threads_.emplace_back([this] { runLoop(loop_, failedConnections_, "a connection failed"); });
}

HttpListener::~HttpListener() {
    std::promise<void> closed;
    asio::post(accepting_, [this, &closed] {
        stopping_ = true;
        error_code ignored;
        acceptor_.close(ignored);
        pause_.cancel();
        returning_.cancel();
        closed.set_value();
    });
    closed.get_future().wait();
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
    acceptor_.async_accept(asio::make_strand(loop_),
                           [this](error_code error, tcp::socket socket) { onAccept(error, std::move(socket)); });
}

void HttpListener::onAccept(error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (error == asio::error::connection_aborted) return accept();
    if (error) {
        if (error == asio::error::no_descriptors || error.value() == ENFILE) warnOfDescriptors();
        // Whatever failed stays so for a moment; trying again at once would only spin.
        pause_.expires_after(kPauseAfterFailure);
        pause_.async_wait([this](error_code cancelled) {
            if (!cancelled) accept();
        });
        return;
    }
    error_code gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    if (gone) return accept();
    ClientKey client = ClientKey::of(peer.address());
    if (Token place = admit(socket, client)) {
        const auto strand = socket.get_executor();
        const auto connection = std::make_shared<HttpConnection>(std::move(socket), std::move(client), std::move(place),
                                                                 deadlines_, handler_, pending_, budget_);
        asio::post(strand, [connection] { connection->start(); });
    }
    accept();
}

Token HttpListener::admit(tcp::socket& socket, const ClientKey& client) {
    // Descriptors are handed out lowest first, so a high one means that nearly all below it are taken.
    if (socket.native_handle() >= descriptorLimit_ - kDescriptorsKeptFree) {
        warnOfDescriptors();
        return nullptr;
    }
    const std::string& holder = client.address;
    const std::lock_guard lock(countsLock_);
    int& count = fromAddress_[holder];
    if (count >= kMostConnectionsFromOneAddress) return nullptr;
    ++count;
    return std::make_shared<Release>([this, holder] {
        const std::lock_guard lock(countsLock_);
        if (--fromAddress_[holder] == 0) fromAddress_.erase(holder);
    });
}

void HttpListener::warnOfDescriptors() {
    descriptorWarnings_.write(
        fmt::format("connections have come near the limit of {} open files; new ones are closed", descriptorLimit_));
}

void HttpListener::returnMemory() {
    if (budget_.takeGivenBack() >= kWorthReturning) malloc_trim(0);
    // The server's one timer of a second also tells what the logs have left out of bursts that are over.
    FailureLog::writeAllLeftOut();
    returning_.expires_after(kBetweenReturns);
    returning_.async_wait([this](error_code cancelled) {
        if (!cancelled && !stopping_) returnMemory();
    });
}

}  // namespace server
