#include "chat/ChatConnection.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <utility>
#include <vector>

#include "admission/GameTurns.h"
#include "chat/ChatInbox.h"
#include "chat/FairFrames.h"
#include "chat/Frames.h"
#include "common/FailureLog.h"
#include "connections/ToldOnItsExecutor.h"

namespace server::chat {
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
/// Far more than any login of the game takes: four short texts, of which the nickname, at most 10 characters, is the
/// longest. Until a connection has logged in, a longer frame ends it, so that a stranger is held to this much.
constexpr std::size_t kLargestLoginFrame = 512;
/// What one look at a socket reads at most; whole frames in it go to the room at once.
constexpr std::size_t kReadPiece = 4096;

/// Written bytes that the peer's kernel has not taken yet.
bool hasUnacknowledged(int descriptor) {
    int count = 0;
    return ioctl(descriptor, SIOCOUTQ, &count) == 0 && count > 0;
}

}  // namespace

FailureLog& failedFrames() {
    static FailureLog log;
    return log;
}

bool hasUnread(int descriptor) {
    pollfd unread{.fd = descriptor, .events = POLLIN};
    return poll(&unread, 1, 0) != 0;
}

MemoryBudget::Lose ChatConnection::loser(std::shared_ptr<std::weak_ptr<ChatConnection>> made,
                                         asio::any_io_executor executor) {
    // Only the loss of the connection asks anything of it: its frames that gave way are gone already.
    return [close = toldOnItsExecutor(std::move(made), std::move(executor), &ChatConnection::close)](
               MemoryBudget::Loss loss) {
        if (loss == MemoryBudget::Loss::kConnection) close();
    };
}

OpenFiles::GiveWay ChatConnection::placeLoser(std::shared_ptr<std::weak_ptr<ChatConnection>> made,
                                              asio::any_io_executor executor) {
    return toldOnItsExecutor(std::move(made), std::move(executor), &ChatConnection::onPlaceGone);
}

ChatConnection::ChatConnection(tcp::socket socket, ClientKey from, std::shared_ptr<OpenFiles::Place> place,
                               MemoryBudget& budget, MemoryBudget::Connection held, Room& room, const Turns& turns,
                               FairFrames& frames, ChatConnections& connections, std::uint64_t& events,
                               std::chrono::milliseconds answerDeadline)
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

ChatConnection::~ChatConnection() {
    room_.leave(*this);
    if (known_) connections_.erase(*known_);
    if (held_) budget_.close(*held_);
}

void ChatConnection::start(std::chrono::milliseconds loginDeadline) {
    known_ = connections_.insert(connections_.end(), weak_from_this());
    deadline_.expires_after(loginDeadline);
    deadline_.async_wait([connection = weak_from_this()](error_code error) {
        const std::shared_ptr<ChatConnection> self = connection.lock();
        if (error || !self || !self->isWaiting()) return;
        ++self->events_;
        self->close();
    });
    offerFrame();
}

// A game may read nothing for a while, and anyone may whisper to anyone: past the backlog a peer loses its oldest
// frames, not its connection, which the game would not open again by itself. Whole frames, so that what it reads
// still parses; what is being written stays. The frames wait in the server's memory budget, where a crowd's
// backlogs give way to others as any of its memory does.
void ChatConnection::send(const std::string& frame) {
    frames_.countSent();
    if (!socket_.is_open() || !held_) return;
    onQueued(budget_.queueFrame(*held_, frame, backlogRoom()));
}

void ChatConnection::sendToAll(std::span<Peer* const> peers, const std::string& frame) {
    std::vector<ChatConnection*> open;
    std::vector<MemoryBudget::Hearer> hearers;
    for (Peer* peer : peers) {
        auto* const connection = static_cast<ChatConnection*>(peer);
        connection->frames_.countSent();
        if (!connection->socket_.is_open() || !connection->held_) continue;
        open.push_back(connection);
        hearers.push_back({*connection->held_, connection->backlogRoom()});
    }
    if (open.empty()) return;
    const std::vector<std::optional<std::size_t>> waiting = open.front()->budget_.queueFrames(hearers, frame);
    for (std::size_t at = 0; at < open.size(); ++at) open[at]->onQueued(waiting[at]);
}

std::size_t ChatConnection::backlogRoom() const {
    return kLargestBacklog - std::min(writing_.size() - written_, kLargestBacklog);
}

void ChatConnection::onQueued(std::optional<std::size_t> waiting) {
    // It has given way.
    if (!waiting) return close();
    if (playerId.empty() && *waiting > kLargestBacklogBeforeLogin) return close();
    if (writing_.empty()) {
        lastTaken_ = std::chrono::steady_clock::now();
        writeWaiting();
    }
}

void ChatConnection::close() {
    become(State::kClosing);
    error_code ignored;
    socket_.close(ignored);
    // A turn under way no longer keeps it: what comes back finds it gone.
    turn_.cancel();
    // What it held is free at once; a write under way keeps its bytes until it has been told.
    if (held_) budget_.close(*std::exchange(held_, std::nullopt));
}

// The frame's turn comes among the HTTP front's requests, by network and address, so that a network's flood of
// frames costs its own share of the game. Meanwhile what else the peer sends stays with the kernel. What the turn
// needs is made before it begins, so that a failure here loses the frame alone; past here, a turn that cannot be
// handed back ends the connection, which would otherwise wait for it for good.
void ChatConnection::takeTurn(std::function<void()> work, std::function<void()> then) {
    const auto lost = std::make_shared<Notice>([connection = weak_from_this()] {
        if (const auto self = connection.lock()) self->close();
    });
    std::function<void()> turn = [work = std::move(work), then = std::move(then), connection = weak_from_this(),
                                  inbox = turns_.inbox, client = client, lost]() mutable {
        try {
            work();
        } catch (...) {
            failedFrames().writeCaught("a chat frame failed");
            then = nullptr;
        }
        try {
            inbox->post(client, [connection, then = std::move(then)] {
                if (const auto self = connection.lock()) self->onTurnDone(then);
            });
        } catch (...) {
            failedFrames().writeCaught("a chat frame's turn could not come back");
            inbox->tell(lost);
        }
    };
    turn_.expires_at(std::chrono::steady_clock::time_point::max());
    turn_.async_wait([self = shared_from_this()](error_code) {});
    try {
        turns_.game.post(client, std::move(turn));
    } catch (...) {
        turn_.cancel();
        throw;
    }
    isInTurn_ = true;
}

void ChatConnection::spread(std::function<bool()> slice, Rest rest) {
    frames_.offer(client, std::move(slice), rest == Rest::kBeforeLater ? FairFrames::kFirst : FairFrames::kLast);
}

void ChatConnection::takeFrame() {
    isOffered_ = false;
    if (!socket_.is_open()) return;
    const std::string_view rest = std::string_view(received_).substr(taken_);
    const std::size_t length = FrameReader(rest).word();
    taken_ += length;
    onFrame(rest.substr(kLengthBytes, length - kLengthBytes));
    if (!isInTurn_) {
        if (const std::optional<State> from = std::exchange(placeWentMeanwhile_, std::nullopt)) onPlaceGone(*from);
    }
    offerFrame();
}

bool ChatConnection::isQuiet() {
    if (!socket_.is_open()) return true;
    const int descriptor = socket_.native_handle();
    return !isInTurn_ && !isOffered_ && writing_.empty() && !hasUnread(descriptor) && !hasUnacknowledged(descriptor);
}

// Only what has come is held: a length is a promise, and a stranger may announce 64 KB and send nothing more.
// Reads what has come; false once nothing more has, and the loop is to say when it does, or the socket has ended.
bool ChatConnection::readSome() {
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

void ChatConnection::awaitFrames() {
    socket_.async_wait(tcp::socket::wait_read, [this, self = shared_from_this()](error_code error) {
        ++events_;
        if (error || !socket_.is_open()) return close();
        offerFrame();
    });
}

/// Offers the room's turns the next whole frame that has come, reading for it if need be, unless a frame waits for
/// the game. What came while the connection was not read is read at once: the loop is told of a socket's bytes as
/// they come, not again later. A frame is at most 64 KB, so that this reads a few times at most.
void ChatConnection::offerFrame() {
    while (!isInTurn_ && !isOffered_ && socket_.is_open()) {
        const std::string_view rest = std::string_view(received_).substr(taken_);
        if (rest.size() >= kLengthBytes) {
            const std::size_t length = FrameReader(rest).word();
            if (length < kShortestFrame) return close();  // there is no telling where the next frame begins
            if (playerId.empty() && length > kLargestLoginFrame) return close();
            if (rest.size() >= length) {
                isOffered_ = true;
                return frames_.offer(client, [self = shared_from_this()] {
                    self->takeFrame();
                    return false;
                });
            }
        }
        received_.erase(0, std::exchange(taken_, 0));
        // A long frame once taken leaves nothing behind.
        if (received_.capacity() > 2 * kReadPiece && received_.size() < kReadPiece) received_.shrink_to_fit();
        if (held_) budget_.holdBuffers(*held_, received_.capacity());
        if (!readSome()) return;
    }
}

void ChatConnection::onFrame(std::string_view payload) {
    try {
        room_.receive(*this, payload);
    } catch (...) {
        failedFrames().writeCaught("a chat frame failed");
    }
    afterFrame();
}

/// Back on the loop's thread once the game has had the frame; then come the frames that have waited behind it.
void ChatConnection::onTurnDone(const std::function<void()>& then) {
    ++events_;
    isInTurn_ = false;
    turn_.cancel();
    if (then && socket_.is_open()) {
        try {
            then();
        } catch (...) {
            failedFrames().writeCaught("a chat frame failed");
        }
    }
    afterFrame();
    if (const std::optional<State> from = std::exchange(placeWentMeanwhile_, std::nullopt)) onPlaceGone(*from);
    offerFrame();
}

/// Once a frame is done: a player who has logged in is heard from now, whatever the frame was, so that the one
/// quiet the longest gives way first.
void ChatConnection::afterFrame() {
    if (!playerId.empty() && socket_.is_open()) {
        deadline_.cancel();
        become(State::kLoggedIn);
    }
}

// Each frame of a player who has logged in is heard from among the open files, where the one quiet the longest goes
// first; the memory orders chat connections by what they hold, so it is told only of a change.
void ChatConnection::become(State state) {
    const State before = std::exchange(state_, state);
    place_->setState(state);
    if (held_ && state != before) budget_.setState(*held_, state);
}

/// Told on its thread that its place among the open files has gone to a newcomer, from that state; once the
/// frame that has come and waits for its turn, or for the game, is done, if one does. Unless it has logged in since
/// it gave way as one yet to log in: a player who has just come is not cut off for one who has been quiet, as the
/// game would not connect again by itself, so its file counts again.
void ChatConnection::onPlaceGone(State from) {
    if (isInTurn_ || isOffered_) {
        placeWentMeanwhile_ = from;
        return;
    }
    if (from != State::kYetToLogIn || state_ != State::kLoggedIn || !socket_.is_open()) return close();
    place_->takeBack(state_);
}

/// Goes on with what is being written, or else with the next frames that wait; empty once all is written.
void ChatConnection::writeWaiting() {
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
void ChatConnection::watchTaking() {
    if (isWatching_) return;
    isWatching_ = true;
    stall_.expires_at(lastTaken_ + answerDeadline_);
    stall_.async_wait([connection = weak_from_this()](error_code error) {
        const std::shared_ptr<ChatConnection> self = connection.lock();
        if (!self) return;
        ++self->events_;
        self->isWatching_ = false;
        if (error || self->writing_.empty() || !self->socket_.is_open()) return;
        if (std::chrono::steady_clock::now() - self->lastTaken_ >= self->answerDeadline_) return self->close();
        self->watchTaking();
    });
}

}  // namespace server::chat
