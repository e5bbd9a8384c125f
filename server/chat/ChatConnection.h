#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chat/Room.h"
#include "common/ClientKey.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"

namespace server {

class FailureLog;

namespace chat {

class ChatConnection;
class FairFrames;
struct Turns;

/// The open connections, for the listener's thread alone, so that settling can look at each.
using ChatConnections = std::list<std::weak_ptr<ChatConnection>>;

/// Frames and connections of the chat that failed unexpectedly.
FailureLog& failedFrames();

/// Whether the kernel holds bytes, an end or a connection that the socket has not been asked for yet.
bool hasUnread(int descriptor);

/// Reads frames into the room and writes what the room sends. Its pending reads and writes keep it alive, and so does
/// its frame while that waits for the game.
class ChatConnection final : public Peer, public std::enable_shared_from_this<ChatConnection> {
public:
    using State = ConnectionState;

    /// Tells the connection on the chat's thread what it has given up for another's room; its frames that gave way are
    /// gone already. The connection is made once the budget has taken it, and put in `made` then, on that thread.
    static MemoryBudget::Lose loser(std::shared_ptr<std::weak_ptr<ChatConnection>> made,
                                    boost::asio::any_io_executor executor);
    /// The same for its place among the open files.
    static OpenFiles::GiveWay placeLoser(std::shared_ptr<std::weak_ptr<ChatConnection>> made,
                                         boost::asio::any_io_executor executor);

    /// Its place gives way to a newcomer when the chat's open files are full, and it is closed: first those yet to log
    /// in, then the one logged in that has been quiet the longest.
    ChatConnection(boost::asio::ip::tcp::socket socket, ClientKey from, std::shared_ptr<OpenFiles::Place> place,
                   MemoryBudget& budget, MemoryBudget::Connection held, Room& room, const Turns& turns,
                   FairFrames& frames, ChatConnections& connections, std::uint64_t& events,
                   std::chrono::milliseconds answerDeadline);
    ~ChatConnection();

    /// Whom the chat's shares count the connection under.
    const ClientKey client;

    /// The game logs in as soon as it has connected; what has not by the deadline is closed.
    void start(std::chrono::milliseconds loginDeadline);

    /// Open and not logged in.
    bool isWaiting() const { return socket_.is_open() && playerId.empty(); }

    void send(const std::string& frame) override;
    /// The same frame to each of the room's peers given, which are the front's connections, booked at once.
    static void sendToAll(std::span<Peer* const> peers, const std::string& frame);
    void close() override;
    void takeTurn(std::function<void()> work, std::function<void()> then) override;
    void spread(std::function<bool()> slice, Rest rest) override;

    /// Nothing has come in that is not answered, and all that was written has reached the peer.
    bool isQuiet();

private:
    /// In its turn of the room: hands the room the frame offered.
    void takeFrame();
    /// What it may keep waiting, beyond what is being written.
    std::size_t backlogRoom() const;
    /// Once its frame waits, so many bytes with it, or it has given way: closes it or writes.
    void onQueued(std::optional<std::size_t> waiting);
    bool readSome();
    void awaitFrames();
    void offerFrame();
    void onFrame(std::string_view payload);
    void onTurnDone(const std::function<void()>& then);
    void afterFrame();
    /// The one place where the connection's state changes: its place among the open files and its memory are told.
    void become(State state);
    void onPlaceGone(State from);
    void writeWaiting();
    void watchTaking();

    boost::asio::ip::tcp::socket socket_;
    const std::shared_ptr<OpenFiles::Place> place_;
    MemoryBudget& budget_;
    /// The connection as the budget knows it, while it is open.
    std::optional<MemoryBudget::Connection> held_;
    /// Yet to log in, it counts among its address's connections that have not.
    State state_ = State::kYetToLogIn;
    Room& room_;
    const Turns& turns_;
    FairFrames& frames_;
    ChatConnections& connections_;
    std::optional<ChatConnections::iterator> known_;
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
    boost::asio::steady_timer deadline_, stall_;
    bool isWatching_ = false;
    /// Waits while a frame has its turn of the game, and keeps the connection meanwhile.
    boost::asio::steady_timer turn_;
    bool isInTurn_ = false;
    /// Its place went to a newcomer, from that state, while its frame, which may be its login, waited for its turn.
    std::optional<State> placeWentMeanwhile_;
};

}  // namespace chat
}  // namespace server
