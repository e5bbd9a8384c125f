#include "chat/ChatFront.h"

#include <fmt/core.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "admission/ClientKey.h"
#include "admission/FairOrder.h"
#include "admission/GameTurns.h"
#include "chat/Frames.h"
#include "chat/Room.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"
#include "core/FailureLog.h"
#include "core/FineClock.h"
#include "core/Listening.h"

namespace server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

/// What a peer may leave unread before it loses its oldest frames.
constexpr std::size_t kLargestBacklog = 256 << 10;
/// What a peer that has yet to log in may leave unread. The game logs in before it says anything, so all it could be
/// owed is a refusal or two; a stranger who sends frames before his login and reads none of the answers is closed
/// here rather than hold a whole backlog until the login's deadline.
constexpr std::size_t kLargestBacklogBeforeLogin = 4 << 10;
/// What one write hands the kernel at most, so that little of a backlog is past dropping.
constexpr std::size_t kWritePiece = 16 << 10;
/// Connections from one address, or one IPv6 /64, that have yet to log in. More are closed at once, so that nobody can
/// use up the server's descriptors; a login makes room.
constexpr std::size_t kMostWaitingFromOneAddress = 20;
/// Far more than any login of the game takes: four short texts, of which the nickname, at most 10 characters, is the
/// longest. Until a connection has logged in, a longer frame ends it, so that a stranger is held to this much.
constexpr std::size_t kLargestLoginFrame = 512;
/// What one look at a socket reads at most; whole frames in it go to the room at once.
constexpr std::size_t kReadPiece = 4096;
constexpr std::chrono::milliseconds kPauseAfterFailure{100};
/// Connections taken in one go before the others' reads have their turn, so that a crowd that connects again as fast
/// as it is closed cannot keep the loop accepting.
constexpr int kMostAcceptedAtOnce = 256;
/// Frames that the room takes in one go, in their turns, before the loop's other handlers.
constexpr int kFramesAtOnce = 16;
/// While a peer's kernel has yet to take what was written to it.
constexpr std::chrono::microseconds kSettlingPause{200};

FailureLog failedFrames;

/// Whether the kernel holds bytes, an end or a connection that the socket has not been asked for yet.
bool hasUnread(int descriptor) {
    pollfd unread{.fd = descriptor, .events = POLLIN};
    return poll(&unread, 1, 0) != 0;
}

/// Written bytes that the peer's kernel has not taken yet.
bool hasUnacknowledged(int descriptor) {
    int count = 0;
    return ioctl(descriptor, SIOCOUTQ, &count) == 0 && count > 0;
}

using State = ConnectionState;

class Connection;
/// The open connections, for the listener's thread alone, so that settling can look at each.
using Connections = std::list<std::weak_ptr<Connection>>;

/// Where the game's worker hands back to the chat's loop what a frame's turn found, for as long as the loop is there.
class Handback {
public:
    explicit Handback(asio::io_context& loop) : loop_(&loop) {}

    void post(std::function<void()> then) {
        const std::lock_guard lock(lock_);
        if (loop_) asio::post(*loop_, std::move(then));
    }
    /// From now on what comes back is dropped: the loop is ending.
    void close() {
        const std::lock_guard lock(lock_);
        loop_ = nullptr;
    }

private:
    std::mutex lock_;
    asio::io_context* loop_;
};

/// Where the frames that need the game take their turns, among the HTTP front's requests, and how they come back.
struct Turns {
    GameTurns& game;
    const std::shared_ptr<Handback> handback;
};

/// The connections that have a whole frame for the room, which take their turns one frame at a time by network and
/// address, so that the chat's own time goes by network as the game's does: a crowd of a thousand connections of one
/// network that send all they can holds up a player of another by about one frame, not a frame of each of them. A
/// connection offers one frame at a time, and is not read meanwhile. For the chat's thread alone.
class Frames {
public:
    explicit Frames(asio::io_context& loop, std::uint64_t& events) : loop_(loop), events_(events) {}

    void offer(std::shared_ptr<Connection> connection);

private:
    /// A few frames, then the loop's other handlers: the reads, the writes and the accepts.
    void takeSome();

    asio::io_context& loop_;
    std::uint64_t& events_;
    FairOrder order_ = FairOrder::forgetting();
    /// Of each address, its connections that have offered a frame, in the order they came; each one keeps its
    /// connection until its turn.
    std::map<std::string, std::deque<std::shared_ptr<Connection>>> waiting_;
    bool isTaking_ = false;
};

/// Reads frames into the room and writes what the room sends. Its pending reads and writes keep it alive, and so does
/// its frame while that waits for the game.
class Connection final : public chat::Peer, public std::enable_shared_from_this<Connection> {
public:
    /// Tells the connection on the chat's thread what it has given up for another's room; its frames that gave way are
    /// gone already. The connection is made once the budget has taken it, and put in `told` then, on that thread.
    static MemoryBudget::Lose loser(std::shared_ptr<std::weak_ptr<Connection>> told, asio::any_io_executor executor) {
        return [told = std::move(told), executor = std::move(executor)](MemoryBudget::Loss loss) {
            if (loss != MemoryBudget::Loss::kConnection) return;
            asio::post(executor, [told] {
                if (const auto self = told->lock()) self->close();
            });
        };
    }

    /// Its place gives way to a newcomer when the chat's open files are full, and it is closed: first those yet to log
    /// in, then the one logged in that has been quiet the longest.
    Connection(tcp::socket socket, ClientKey from, std::shared_ptr<OpenFiles::Place> place, MemoryBudget& budget,
               MemoryBudget::Connection held, chat::Room& room, const Turns& turns, Frames& frames,
               Connections& connections, std::uint64_t& events, std::chrono::milliseconds answerDeadline)
        : client(std::move(from)),
          socket_(std::move(socket)),
          place_(std::move(place)),
          budget_(budget),
          held_(held),
          room_(room),
          turns_(turns),
          frames_(frames),
          connections_(connections),
          events_(events),
          answerDeadline_(answerDeadline),
          deadline_(socket_.get_executor()),
          stall_(socket_.get_executor()),
          turn_(socket_.get_executor()) {
        error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        socket_.set_option(tcp::socket::keep_alive(true), ignored);
        socket_.non_blocking(true, ignored);
        address = client.peer;
    }
    ~Connection() {
        room_.leave(*this);
        if (known_) connections_.erase(*known_);
        if (held_) budget_.close(*held_);
    }

    /// Whom the chat's shares count the connection under.
    const ClientKey client;

    /// The game logs in as soon as it has connected; what has not by the deadline is closed.
    void start(std::chrono::milliseconds loginDeadline) {
        known_ = connections_.insert(connections_.end(), weak_from_this());
        place_->whenGivingWay([connection = weak_from_this(), executor = socket_.get_executor()](State from) {
            asio::post(executor, [connection, from] {
                if (const auto self = connection.lock()) self->onPlaceGone(from);
            });
        });
        deadline_.expires_after(loginDeadline);
        deadline_.async_wait([connection = weak_from_this()](error_code error) {
            const std::shared_ptr<Connection> self = connection.lock();
            if (error || !self || !self->isWaiting()) return;
            ++self->events_;
            self->close();
        });
        offerFrame();
    }

    /// Open and not logged in.
    bool isWaiting() const { return socket_.is_open() && playerId.empty(); }

    // A game may read nothing for a while, and anyone may whisper to anyone: past the backlog a peer loses its oldest
    // frames, not its connection, which the game would not open again by itself. Whole frames, so that what it reads
    // still parses; what is being written stays. The frames wait in the server's memory budget, where a crowd's
    // backlogs give way to others as any of its memory does.
    void send(const std::string& frame) override {
        if (!socket_.is_open() || !held_) return;
        const std::size_t unwritten = writing_.size() - written_;
        const std::optional<std::size_t> waiting =
            budget_.queueFrame(*held_, frame, kLargestBacklog - std::min(unwritten, kLargestBacklog));
        // It has given way.
        if (!waiting) return close();
        if (playerId.empty() && *waiting > kLargestBacklogBeforeLogin) return close();
        if (writing_.empty()) {
            lastTaken_ = std::chrono::steady_clock::now();
            writeWaiting();
        }
    }

    void close() override {
        become(State::kClosing);
        error_code ignored;
        socket_.close(ignored);
        // What it held is free at once; a write under way keeps its bytes until it has been told.
        if (held_) budget_.close(*std::exchange(held_, std::nullopt));
    }

    // The frame's turn comes among the HTTP front's requests, by network and address, so that a network's flood of
    // frames costs its own share of the game. Meanwhile what else the peer sends stays with the kernel.
    void takeTurn(std::function<void()> work, std::function<void()> then) override {
        isInTurn_ = true;
        turn_.expires_at(std::chrono::steady_clock::time_point::max());
        turn_.async_wait([self = shared_from_this()](error_code) {});
        turns_.game.post(client, [work = std::move(work), then = std::move(then), connection = weak_from_this(),
                                  handback = turns_.handback]() mutable {
            try {
                work();
            } catch (...) {
                failedFrames.writeCaught("a chat frame failed");
                then = nullptr;
            }
            handback->post([connection, then = std::move(then)] {
                if (const auto self = connection.lock()) self->onTurnDone(then);
            });
        });
    }

    /// In its turn of the room: hands the room the frame offered.
    void takeFrame() {
        isOffered_ = false;
        if (!socket_.is_open()) return;
        const std::string_view rest = std::string_view(received_).substr(taken_);
        const std::size_t length = chat::FrameReader(rest).word();
        taken_ += length;
        onFrame(rest.substr(chat::kLengthBytes, length - chat::kLengthBytes));
        if (!isInTurn_) {
            if (const std::optional<State> from = std::exchange(placeWentMeanwhile_, std::nullopt)) onPlaceGone(*from);
        }
        offerFrame();
    }

    /// Nothing has come in that is not answered, and all that was written has reached the peer.
    bool isQuiet() {
        if (!socket_.is_open()) return true;
        const int descriptor = socket_.native_handle();
        return !isInTurn_ && !isOffered_ && writing_.empty() && !hasUnread(descriptor) &&
               !hasUnacknowledged(descriptor);
    }

private:
    // Only what has come is held: a length is a promise, and a stranger may announce 64 KB and send nothing more.
    // Reads what has come; false once nothing more has, and the loop is to say when it does, or the socket has ended.
    bool readSome() {
        char piece[kReadPiece];
        error_code error;
        const std::size_t got = socket_.read_some(asio::buffer(piece), error);
        if (error == asio::error::would_block) {
            awaitFrames();
            return false;
        }
        if (error) {
            close();
            return false;
        }
        received_.append(piece, got);
        if (budget_.holdBuffers(*held_, received_.capacity())) return true;
        close();
        return false;
    }

    void awaitFrames() {
        socket_.async_wait(tcp::socket::wait_read, [this, self = shared_from_this()](error_code error) {
            ++events_;
            if (error || !socket_.is_open()) return close();
            offerFrame();
        });
    }

    /// Offers the room's turns the next whole frame that has come, reading for it if need be, unless a frame waits for
    /// the game. What came while the connection was not read is read at once: the loop is told of a socket's bytes as
    /// they come, not again later. A frame is at most 64 KB, so that this reads a few times at most.
    void offerFrame() {
        while (!isInTurn_ && !isOffered_ && socket_.is_open()) {
            const std::string_view rest = std::string_view(received_).substr(taken_);
            if (rest.size() >= chat::kLengthBytes) {
                const std::size_t length = chat::FrameReader(rest).word();
                if (length < chat::kShortestFrame) return close();  // there is no telling where the next frame begins
                if (playerId.empty() && length > kLargestLoginFrame) return close();
                if (rest.size() >= length) {
                    isOffered_ = true;
                    return frames_.offer(shared_from_this());
                }
            }
            received_.erase(0, std::exchange(taken_, 0));
            // A long frame once taken leaves nothing behind.
            if (received_.capacity() > 2 * kReadPiece && received_.size() < kReadPiece) received_.shrink_to_fit();
            if (held_) budget_.holdBuffers(*held_, received_.capacity());
            if (!readSome()) return;
        }
    }

    void onFrame(std::string_view payload) {
        try {
            room_.receive(*this, payload);
        } catch (...) {
            failedFrames.writeCaught("a chat frame failed");
        }
        afterFrame();
    }

    /// Back on the loop's thread once the game has had the frame; then come the frames that have waited behind it.
    void onTurnDone(const std::function<void()>& then) {
        ++events_;
        isInTurn_ = false;
        turn_.cancel();
        if (then && socket_.is_open()) {
            try {
                then();
            } catch (...) {
                failedFrames.writeCaught("a chat frame failed");
            }
        }
        afterFrame();
        if (const std::optional<State> from = std::exchange(placeWentMeanwhile_, std::nullopt)) onPlaceGone(*from);
        offerFrame();
    }

    /// Once a frame is done: a player who has logged in is heard from now, whatever the frame was, so that the one
    /// quiet the longest gives way first.
    void afterFrame() {
        if (!playerId.empty() && socket_.is_open()) {
            deadline_.cancel();
            become(State::kLoggedIn);
        }
    }

    /// The one place where the connection's state changes: its place among the open files and its memory are told.
    void become(State state) {
        state_ = state;
        place_->setState(state);
        if (held_) budget_.setState(*held_, state);
    }

    /// Told on its thread that its place among the open files has gone to a newcomer, from that state; once the
    /// frame that has come and waits for its turn, or for the game, is done, if one does. Unless it has logged in since
    /// it gave way as one yet to log in: a player who has just come is not cut off for one who has been quiet, as the
    /// game would not connect again by itself, so its file counts again.
    void onPlaceGone(State from) {
        if (isInTurn_ || isOffered_) {
            placeWentMeanwhile_ = from;
            return;
        }
        if (from != State::kYetToLogIn || state_ != State::kLoggedIn || !socket_.is_open()) return close();
        place_->takeBack(state_);
    }

    /// Goes on with what is being written, or else with the next frames that wait; empty once all is written.
    void writeWaiting() {
        if (written_ == writing_.size()) {
            if (!held_) return;
            writing_ = budget_.takeFrames(*held_, kWritePiece);
            written_ = 0;
            if (writing_.empty()) return;
        }
        socket_.async_write_some(asio::buffer(writing_) + written_,
                                 [this, self = shared_from_this()](error_code error, std::size_t count) {
                                     ++events_;
                                     if (error) return close();
                                     written_ += count;
                                     lastTaken_ = std::chrono::steady_clock::now();
                                     writeWaiting();
                                 });
        watchTaking();
    }

    /// A peer that takes nothing of what waits for it for the whole deadline is given up.
    void watchTaking() {
        if (isWatching_) return;
        isWatching_ = true;
        stall_.expires_at(lastTaken_ + answerDeadline_);
        stall_.async_wait([connection = weak_from_this()](error_code error) {
            const std::shared_ptr<Connection> self = connection.lock();
            if (!self) return;
            ++self->events_;
            self->isWatching_ = false;
            if (error || self->writing_.empty() || !self->socket_.is_open()) return;
            if (std::chrono::steady_clock::now() - self->lastTaken_ >= self->answerDeadline_) return self->close();
            self->watchTaking();
        });
    }

    tcp::socket socket_;
    const std::shared_ptr<OpenFiles::Place> place_;
    MemoryBudget& budget_;
    /// The connection as the budget knows it, while it is open.
    std::optional<MemoryBudget::Connection> held_;
    /// Yet to log in, it counts among its address's connections that have not.
    State state_ = State::kYetToLogIn;
    chat::Room& room_;
    const Turns& turns_;
    Frames& frames_;
    Connections& connections_;
    std::optional<Connections::iterator> known_;
    /// The listener's count of the handlers that have run.
    std::uint64_t& events_;
    const std::chrono::milliseconds answerDeadline_;
    std::string received_;
    /// Of which the frames taken so far, while more wait for their turn.
    std::size_t taken_ = 0;
    /// Its next frame waits for its turn of the room.
    bool isOffered_ = false;
    /// The frames being written, of which so many bytes have been; those after them wait in the budget.
    std::string writing_;
    std::size_t written_ = 0;
    /// When the peer last took some of what was written, or writing began.
    std::chrono::steady_clock::time_point lastTaken_;
    asio::steady_timer deadline_, stall_;
    bool isWatching_ = false;
    /// Waits while a frame has its turn of the game, and keeps the connection meanwhile.
    asio::steady_timer turn_;
    bool isInTurn_ = false;
    /// Its place went to a newcomer, from that state, while its frame, which may be its login, waited for its turn.
    std::optional<State> placeWentMeanwhile_;
};

void Frames::offer(std::shared_ptr<Connection> connection) {
    order_.arrive(connection->client);
    waiting_[connection->client.address].push_back(std::move(connection));
    if (!std::exchange(isTaking_, true)) asio::post(loop_, [this] { takeSome(); });
}

void Frames::takeSome() {
    ++events_;
    for (int count = 0; count < kFramesAtOnce && !order_.empty(); ++count) {
        const Holder next = order_.take();
        const auto queue = waiting_.find(next.address);
        const std::shared_ptr<Connection> connection = std::move(queue->second.front());
        queue->second.pop_front();
        if (queue->second.empty()) waiting_.erase(queue);
        // Charged one a frame before its next is offered, which then waits behind the others that stand alike.
        order_.charge(next, 1);
        order_.finish(next);
        try {
            connection->takeFrame();
        } catch (...) {
            failedFrames.writeCaught("a chat frame failed");
        }
    }
    isTaking_ = !order_.empty();
    if (isTaking_) asio::post(loop_, [this] { takeSome(); });
}

/// Who a socket connects from; nothing if it has gone already.
std::optional<ClientKey> clientOf(const tcp::socket& socket) {
    error_code gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    if (gone) return std::nullopt;
    return ClientKey::of(peer.address());
}

}  // namespace

class ChatFront::Listener {
public:
    Listener(Game& game, GameTurns& turns, const std::string& address, int port,
             std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
             const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget)
        : loginDeadline_(loginDeadline),
          answerDeadline_(answerDeadline),
          openFiles_(openFiles),
          budget_(budget),
          room_(game, fineClock(clock)),
          turns_{turns, std::make_shared<Handback>(io_)},
          acceptor_(io_) {
        if (const error_code error = listenOn(acceptor_, address, port, tcp::socket::max_listen_connections))
            throw boost::system::system_error(error);
        error_code ignored;
        acceptor_.non_blocking(true, ignored);
        accept();
        // A connection whose handler throws is let go with it.
        thread_ = std::thread([this] { runLoop(io_, failedFrames, "a chat connection failed"); });
    }
    ~Listener() {
        turns_.handback->close();
        io_.stop();
        thread_.join();
    }

    int port() const { return acceptor_.local_endpoint().port(); }

    // A handler that is queued may already have taken its bytes from the kernel, so only two looks in a row with no
    // handler between them prove that nothing is under way.
    void settle() {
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

private:
    // What else waits is taken at once, rather than one connection for each pass over the others' reads: a crowd
    // that reads its refusals as fast as it sends would otherwise keep a player's connection in the queue.
    void accept() {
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
    }

    /// A failure while one connection is taken ends that connection alone: the port goes on accepting.
    void takeAlone(tcp::socket socket) {
        try {
            take(std::move(socket));
        } catch (...) {
            failedFrames.writeCaught("a chat connection failed");
        }
    }

    /// Gives the connection its place and starts it, or closes it.
    void take(tcp::socket socket) {
        // The count keeps each address's connections as they open, log in and end, so that an accept costs the
        // same however many are open.
        std::optional<ClientKey> client = clientOf(socket);
        if (!client) return;  // gone before it was taken
        // Its memory is looked at once room is found among the open files, and before anyone gives way there, so
        // that nobody gives way for a newcomer whose network holds as much memory as any other.
        const auto told = std::make_shared<std::weak_ptr<Connection>>();
        std::optional<MemoryBudget::Connection> held;
        const auto place =
            openFiles_.admit(OpenFiles::Port::kChat, *client, {.unfinished = kMostWaitingFromOneAddress}, [&] {
                held = budget_.openChat(*client, Connection::loser(told, io_.get_executor()));
                return held.has_value();
            });
        if (!place) return;
        const auto connection =
            std::make_shared<Connection>(std::move(socket), std::move(*client), place, budget_, *held, room_, turns_,
                                         frames_, connections_, events_, answerDeadline_);
        *told = connection;
        connection->start(loginDeadline_);
    }

    /// On the listener's thread.
    bool isQuiet() {
        return !hasUnread(acceptor_.native_handle()) &&
               std::ranges::all_of(connections_, [](const std::weak_ptr<Connection>& known) {
                   const std::shared_ptr<Connection> connection = known.lock();
                   return !connection || connection->isQuiet();
               });
    }

    /// With no descriptor to be had, trying again at once would spin.
    void acceptLater() {
        pause_.expires_after(kPauseAfterFailure);
        pause_.async_wait([this](error_code) { accept(); });
    }

    const std::chrono::milliseconds loginDeadline_, answerDeadline_;
    OpenFiles& openFiles_;
    MemoryBudget& budget_;
    // Before io_, whose end frees the connections.
    chat::Room room_;
    /// Its handback is kept by the frames that wait for the game, which may come back after the front has gone.
    const Turns turns_;
    Connections connections_;
    asio::io_context io_;
    /// For the listener's thread alone.
    std::uint64_t events_ = 0;
    /// After io_, as the connections that it keeps are freed before the loop that they belong to.
    Frames frames_{io_, events_};
    tcp::acceptor acceptor_;
    asio::steady_timer pause_{io_};
    std::thread thread_;
};

ChatFront::ChatFront(Game& game, GameTurns& turns, const std::string& address, int port,
                     std::chrono::milliseconds loginDeadline, std::chrono::milliseconds answerDeadline,
                     const std::function<std::int64_t()>& clock, OpenFiles& openFiles, MemoryBudget& budget) {
    try {
        listener_ = std::make_unique<Listener>(game, turns, address, port, loginDeadline, answerDeadline, clock,
                                               openFiles, budget);
        port_ = listener_->port();
    } catch (const boost::system::system_error& failure) {
        throw std::runtime_error(
            fmt::format("cannot listen for chat on {}: {}", hostAndPort(address, port), failure.code().message()));
    }
}

ChatFront::~ChatFront() = default;

void ChatFront::settle() { listener_->settle(); }

}  // namespace server
