#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/ClientKey.h"
#include "common/Shares.h"
#include "connections/ConnectionState.h"
#include "connections/GivingWay.h"

namespace server {

/// What the connections of both ports may hold in all, one budget for the whole server: each open connection its own
/// cost and its buffers; on the HTTP port the request that it sends (its header and its body) until the game has
/// answered it, and its answer until the peer has taken it; on the chat port the frames that wait for its peer. A crowd
/// that opens connections and sends headers without end, sends bodies and stops short of their end, asks for large
/// answers and never reads them, or reads its chat slowly while others post to it, would otherwise hold as much as it
/// likes until the deadlines.
///
/// All of it is one book of shares (common/Shares.h), counted for the connection's client: while there is room,
/// anyone takes it; when it is full, the network that holds the most gives way to a newcomer whose network holds less,
/// and within a network the address that holds the most. The giver gives up, one at a time, by its connections' states
/// (the table in MemoryBudget.cpp):
///  1. its connection that has waited the longest for a whole request, or idle the longest between requests, which is
///     closed: it has asked for nothing yet, so nothing is lost but a header that a client sends again, and a header
///     comes within moments of the connection, so the one that has waited the longest is the likeliest to be stalled;
///  2. else its body that has been arriving the longest, which gets 503: its request has not been run, and the
///     client is told to try again; a form of the game arrives within moments of its header, too;
///  3. else its connection lingering the longest after its last answer, which is closed: what it reads is dropped;
///  4. else the oldest frame that waits in its largest chat backlog: the peer loses a message, whole, so that what it
///     reads still parses, and keeps its connection, which the game would not open again by itself;
///  5. else its answer that has gone unread the longest, and its connection is closed: the game has done what it asked,
///     so this goes late, but a player reads an answer as it comes, so such an answer is a crowd's;
///  6. else its request that has waited the longest for the game's turn, which is answered busy, in its own reply form,
///     and closed, and does not run, as it does when its open file gives way;
///  7. else its chat connection that holds the most, which is closed: one whose backlog is all being written, or that
///     holds nothing but itself and its read buffer.
/// A request that the game runs gives nothing. A lingering connection takes only room that is free: nobody gives way
/// for what it reads and drops. Nothing gives way for what would still not fit: then the newcomer is refused, a new
/// connection closed at once, a header or a body with 503, a read buffer with its chat connection. An answer and a chat
/// frame are never refused, since the game has done what was asked: past the budget they make room by the same rule,
/// and where it names no giver, the pieces of their own address go first, then those of the largest network, never a
/// smaller one's before a larger one's.
///
/// Shared by the threads of both fronts; a connection calls it on its own strand or thread, and is told that it gave
/// way as connections/GivingWay.h says: by what it handed in as it opened, on the thread that made the room, outside
/// the lock, never once close() has returned for it.
class MemoryBudget {
public:
    /// What a connection gives up for another's room; its room is given back already when it is told. Its request is
    /// not run: a body that has not come whole gets 503, a request that waits for the game is answered busy. A chat
    /// frame that gave way is gone from its backlog, so its connection need do nothing.
    enum class Loss { kConnection, kRequest, kAnswer, kFrame };
    /// Tells the connection, on any thread; it only posts to the connection's own executor.
    using Lose = DeferredTells<Loss>::Tell;
    /// The connections that gave way in calls, told as it ends.
    using Losers = DeferredTells<Loss>;
    using Connection = std::uint64_t;

    /// What an open connection holds besides its buffers and its request: its socket, parser, timers, strand and its
    /// record here. 8,000 silent connections grew the program by 6.3 KB each, 4 KB of which was the buffer of their
    /// first read.
    static constexpr std::size_t kConnectionCost = 2300;
    /// The same for a chat connection: its socket, timers, its place among the open files and its record here. 8,000
    /// silent chat connections grew the program by 2.8 KB each.
    static constexpr std::size_t kChatConnectionCost = 2800;
    /// What a chat frame that waits holds besides its bytes: its string and its place in the queue.
    static constexpr std::size_t kFrameCost = 48;

    explicit MemoryBudget(std::size_t limit) : book_(limit) {}

    /// Room for an HTTP connection as it opens, reading its first header; nothing if it does not fit.
    std::optional<Connection> open(const ClientKey& client, Lose lose);
    /// The same for a chat connection, yet to log in.
    std::optional<Connection> openChat(const ClientKey& client, Lose lose);
    /// What tells those that give way in the calls made with it, once it ends, outside every lock taken after it: for
    /// the room of a connection that is one check of another resource's admission, made under that one's lock.
    Losers tellLater() { return Losers(lock_, losersTold_); }
    /// open() and openChat() with those that give way told by `told`.
    std::optional<Connection> open(const ClientKey& client, Lose lose, Losers& told);
    std::optional<Connection> openChat(const ClientKey& client, Lose lose, Losers& told);
    /// Gives back all that it holds. Once it has returned, the connection is told nothing more: it waits for what is
    /// on its way to it, on other threads.
    void close(Connection connection);

    /// What the connection's buffers hold now: more is refused if it does not fit, and then nothing changes. False,
    /// too, once the connection has given way.
    bool holdBuffers(Connection connection, std::size_t bytes);
    /// What its request holds now, header and body together, with the same answers; false as well once its request
    /// has given way, until it reads another.
    bool holdRequest(Connection connection, std::size_t bytes);
    /// What the connection does from now on. Come to a rank of the order from another, or to the same state again, it
    /// stands at the end of its line; from one state to another of the same rank, it keeps its turn. False once the
    /// connection has given way, or, to be with the game, once its request has.
    bool setState(Connection connection, ConnectionState state);
    /// The same, only if it is in `from` still: false else, and then a request that was to run now must not.
    bool moveState(Connection connection, ConnectionState from, ConnectionState to);
    /// Holds the answer in place of the request, never refused, until it is given back; its turn among the answers is
    /// from now.
    void holdAnswer(Connection connection, std::size_t bytes);
    void giveBackAnswer(Connection connection);

    /// A chat frame for the connection's peer waits here, behind those before it, until the connection takes it to
    /// write. Past `keep` bytes waiting, the connection's oldest frames are dropped, whole, but never the newest, so
    /// that what its peer reads still parses. Like an answer it is never refused: the room is made as for one. The
    /// bytes that wait then; nothing once the connection has given way, as it may for its own frame.
    std::optional<std::size_t> queueFrame(Connection connection, std::string frame, std::size_t keep);
    /// A connection that a frame goes to, and what it may keep waiting, as queueFrame() takes them.
    struct Hearer {
        Connection connection;
        std::size_t keep;
    };
    /// One frame for many connections, as a post for its hearers: each gives way and counts exactly as if queueFrame()
    /// had been called for each in turn, but the lock is taken once, and those told once for all. For each hearer, in
    /// turn, what queueFrame() would have answered.
    std::vector<std::optional<std::size_t>> queueFrames(std::span<const Hearer> hearers, const std::string& frame);
    /// What the chat connection took last has been written: it takes its oldest waiting frames to write next, up to
    /// `most` bytes, or one frame that is longer. They count until the next call; empty when none waits.
    std::string takeFrames(Connection connection, std::size_t most);

    /// What the connections hold now, in all.
    std::size_t used();

    /// How much was given back since the last call, so that the allocator is asked to return memory to the system
    /// only when there is some.
    std::size_t takeGivenBack();

private:
    /// What a connection holds and how it stands, as it can be put back.
    struct Holding {
        std::size_t cost = kConnectionCost, buffers = 0, request = 0, answer = 0;
        /// What a chat connection's frames that wait hold, in all and of their bytes alone, and the frames that it
        /// writes.
        std::size_t waiting = 0, queued = 0, writing = 0;
        ConnectionState state = ConnectionState::kClosing;
        /// When it took its turn in its line, which orders the pieces of a holder.
        std::uint64_t since = 0;
        bool gone = false, requestGone = false;

        std::size_t held() const { return cost + buffers + request + answer + waiting + writing; }
    };
    struct Record : Holding {
        Connection id = 0;
        /// Its client's entry in the book, kept while it is open.
        Shares::Entry holder;
        /// What tells it, and whether it is being told.
        DeferredTells<Loss>::Recipient told;
        /// A chat connection's frames that wait, oldest first.
        std::deque<std::string> frames;
        /// Where the book has it in its holder's line, if it may give way.
        std::optional<Shares::Order> offered;
    };
    /// A piece that gave way, as it was, so that it can be put back if the room could not be made; a frame with it.
    struct Given {
        Connection connection;
        Loss loss;
        Holding before;
        std::string frame;
    };
    std::optional<Connection> open(const ClientKey& client, Lose lose, std::size_t cost, ConnectionState state,
                                   Losers& losers);
    Record* find(Connection connection);
    /// Gives way by the rule until `amount` more fits for the holder; if it may be refused, puts back what gave way
    /// when it still would not fit, and else goes on past the rule (Shares::forceRoom). Whether it fits.
    bool makeRoom(const Shares::Entry& holder, std::size_t amount, bool refusable, Losers& losers);
    void giveWay(Connection connection, Loss loss, std::vector<Given>& given);
    void putBack(Given& given);
    /// Sets a part of what the record holds, making room for it if it grows; false, with nothing changed, if it
    /// does not fit.
    bool resize(Record& record, std::size_t Holding::*part, std::size_t bytes, Losers& losers);
    /// queueFrame() under the lock.
    std::optional<std::size_t> queue(Record& record, std::string frame, std::size_t keep, Losers& losers);
    /// Gives back what the oldest frame that waits holds, and hands it over.
    std::string dropOldestFrame(Record& record);
    /// Under the lock: false, with nothing changed, if the record has gone, or its request has and it is to be with the
    /// game.
    bool changeState(Record* record, ConnectionState state);
    void setState(Record& record, ConnectionState state);
    /// Offers what of the record may give way, where it stands in its holder's line, or withdraws it.
    void index(Record& record);
    void unindex(Record& record);
    void giveBack(const Record& record, std::size_t bytes);

    std::mutex lock_;
    /// What the connections hold, and the pieces of it that may give way, in the order above.
    Shares book_;
    std::size_t givenBack_ = 0;
    std::uint64_t nextConnection_ = 0, clock_ = 0;
    std::unordered_map<Connection, Record> records_;
    /// Signalled as a call's losers have been told.
    std::condition_variable losersTold_;
};

}  // namespace server
