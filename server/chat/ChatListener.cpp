#include "chat/ChatListener.h"

#include <algorithm>
#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <optional>
#include <utility>

#include "common/ClientKey.h"
#include "common/FailureLog.h"
#include "common/FineClock.h"
#include "common/Listening.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"

namespace server::chat {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

/// Connections from one address, or one IPv6 /64, that have yet to log in. More are closed at once, so that nobody can
/// use up the server's descriptors; a login makes room.
constexpr std::size_t kMostWaitingFromOneAddress = 20;
constexpr std::chrono::milliseconds kPauseAfterFailure{100};
/// Connections taken in one go before the others' reads have their turn, so that a crowd that connects again as fast
/// as it is closed cannot keep the loop accepting.
constexpr int kMostAcceptedAtOnce = 256;
/// While a peer's kernel has yet to take what was written to it.
constexpr std::chrono::microseconds kSettlingPause{200};

/// Who a socket connects from; nothing if it has gone already.
std::optional<ClientKey> clientOf(const tcp::socket& socket) {
    error_code gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    if (gone) return std::nullopt;
    return ClientKey::of(peer.address());
}

}  // namespace

ChatListener::ChatListener(Game& game, GameTurns& turns, const std::string& address, int port,
                           std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
                           const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget)
    : loginDeadline_(loginDeadline),
      answerDeadline_(answerDeadline),
      openFiles_(openFiles),
      budget_(budget),
      room_(game, fineClock(clock), ChatConnection::sendToAll),
      turns_{turns, std::make_shared<ChatInbox>(io_, frames_)},
      acceptor_(io_) {
    if (const error_code error = listenOn(acceptor_, address, port, tcp::socket::max_listen_connections))
        throw boost::system::system_error(error);
    error_code ignored;
    acceptor_.non_blocking(true, ignored);
    accept();
    // A connection whose handler throws is let go with it.
    thread_ = std::thread([this] { runLoop(io_, failedFrames(), "a chat connection failed"); });
}

ChatListener::~ChatListener() {
    turns_.inbox->close();
    io_.stop();
    thread_.join();
}

// A handler that is queued may already have taken its bytes from the kernel, so only two looks in a row with no
// handler between them prove that nothing is under way.
void ChatListener::settle() {
    std::optional<std::uint64_t> quietSince;
    for (;;) {
        std::promise<std::optional<std::uint64_t>> look;
        asio::post(io_, [&] { look.set_value(isQuiet() ? std::optional(events_) : std::nullopt); });
        const std::optional<std::uint64_t> events = look.get_future().get();
        if (events && events == quietSince) return;
        if (!events) std::this_thread::sleep_for(kSettlingPause);
        quietSince = events;
    }
}

// What else waits is taken at once, rather than one connection for each pass over the others' reads: a crowd
// that reads its refusals as fast as it sends would otherwise keep a player's connection in the queue.
void ChatListener::accept() {
    try {
        acceptor_.async_accept([this](error_code error, tcp::socket socket) {
            ++events_;
            if (error) return acceptLater();
            takeAlone(std::move(socket));
            for (int count = 1; count < kMostAcceptedAtOnce; ++count) {
                tcp::socket next(io_);
                if (acceptor_.accept(next, error); error) break;
                takeAlone(std::move(next));
            }
            accept();
        });
    } catch (...) {
        failedFrames().writeCaught("the chat could not wait for connections");
        acceptLater();
    }
}

void ChatListener::takeAlone(tcp::socket socket) {
    try {
        take(std::move(socket));
    } catch (...) {
        failedFrames().writeCaught("a chat connection failed");
    }
}

void ChatListener::take(tcp::socket socket) {
    // The count keeps each address's connections as they open, log in and end, so that an accept costs the
    // same however many are open.
    std::optional<ClientKey> client = clientOf(socket);
    if (!client) return;  // gone before it was taken
    // Its memory is looked at once room is found among the open files, and before anyone gives way there, so
    // that nobody gives way for a newcomer whose network holds as much memory as any other.
    const auto made = std::make_shared<std::weak_ptr<ChatConnection>>();
    std::optional<MemoryBudget::Connection> held;
    std::shared_ptr<ChatConnection> connection;
    // The memory booked goes with a connection that fails to be made; once made, the connection gives it back.
    try {
        std::shared_ptr<OpenFiles::Place> place;
        {
            MemoryBudget::Losers told = budget_.tellLater();
            place = openFiles_.admit(
                OpenFiles::Port::kChat, *client, ChatConnection::placeLoser(made, io_.get_executor()),
                {.unfinished = kMostWaitingFromOneAddress}, [&] {
                    held = budget_.openChat(*client, ChatConnection::loser(made, io_.get_executor()), told);
                    return held.has_value();
                });
        }
        if (!place) return;
        connection = std::make_shared<ChatConnection>(std::move(socket), std::move(*client), place, budget_, *held,
                                                      room_, turns_, frames_, connections_, events_, answerDeadline_);
    } catch (...) {
        if (held) budget_.close(*held);
        throw;
    }
    *made = connection;
    connection->start(loginDeadline_);
}

bool ChatListener::isQuiet() {
    return frames_.isIdle() && !hasUnread(acceptor_.native_handle()) &&
           std::ranges::all_of(connections_, [](const std::weak_ptr<ChatConnection>& known) {
               const std::shared_ptr<ChatConnection> connection = known.lock();
               return !connection || connection->isQuiet();
           });
}

void ChatListener::acceptLater() {
    pause_.expires_after(kPauseAfterFailure);
    pause_.async_wait(asio::bind_allocator(pauseMemory_.allocator(), [this](error_code) { accept(); }));
}

}  // namespace server::chat
