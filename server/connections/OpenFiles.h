#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/ClientKey.h"
#include "common/FailureLog.h"
#include "common/Shares.h"
#include "connections/ConnectionState.h"
#include "connections/GivingWay.h"

namespace server {

/// The process's soft limit on open files as it stands now; INT_MAX if there is none. Every connection takes one.
int openFileLimit();

/// Open files that the connections of both ports leave for the database, the listening sockets, the event loops and the
/// game's own files.
inline constexpr int kOpenFilesKeptFree = 64;

/// What one address may hold on a port besides its share: more are refused however much room there is.
struct OpenFilesOfAnAddress {
    std::size_t open = SIZE_MAX;
    /// Those that have not sent a whole request, or not logged in.
    std::size_t unfinished = SIZE_MAX;
};

/// One count of the open files that the connections of both ports hold, so that neither port can use up the files of
/// the other. Each port has half of the limit, less what is kept free: a cap, so that a crowd on one port leaves the
/// other its files, and a reservation, so that what one port leaves unused the other cannot take.
///
/// Within a half, the connections share by the rule of shares (common/Shares.h): while there is room anyone takes
/// it. When the half is full, a newcomer takes the place of a connection of the address that the rule names; that
/// connection is closed, and its place counts as free at once. Every connection may give way but one whose work runs
/// this moment: the address gives up first what costs least, by its connections' states in the order of the table in
/// OpenFiles.cpp, and of one rank the one that has stood in it the longest. A newcomer is refused only when no
/// connection gives way, and then stderr says so at most once a minute. So a crowd of connections from thousands of
/// addresses, whatever they do, holds its network's share of a port, and a player who comes to it always finds a
/// place.
///
/// Any thread. A connection is told that it gave way as connections/GivingWay.h says: by what it handed in with its
/// admission, on the newcomer's thread, outside the count's lock, never once its place has ended.
class OpenFiles {
public:
    enum class Port { kHttp, kChat };
    class Place;

    using AddressCap = OpenFilesOfAnAddress;
    /// Tells the connection that its place has gone to a newcomer, and from which state; it only posts to the
    /// connection's own executor.
    using GiveWay = DeferredTells<ConnectionState>::Tell;
    /// The newcomer's other checks, made once the count has found room for him and before anyone gives way for him.
    using AlsoAdmits = std::function<bool()>;

    explicit OpenFiles(int limit = openFileLimit(), int keptFree = kOpenFilesKeptFree);

    int limit() const { return limit_; }
    /// The half of one port.
    std::size_t capacity(Port port) const { return half(port).book.capacity(); }
    std::size_t used(Port port) const;

    /// A place on the port for a new connection from the client, made if need be by closing another's; nothing if the
    /// connection must be closed at once. A place that has been given is the connection's until it ends, and
    /// `onGivingWay` tells it if it goes to a newcomer before that. It starts yet to send a request, or on the chat
    /// port yet to log in. `alsoAdmits`, if given, is asked under the count's lock once room is found, so that nobody
    /// gives way for a newcomer whom another check then refuses; it must not call back into the count, and those that
    /// give way to it elsewhere are told only once this has returned, by what the caller declared before it (as
    /// MemoryBudget::tellLater() gives), so that they too are told outside the count's lock.
    std::shared_ptr<Place> admit(Port port, const ClientKey& client, GiveWay onGivingWay = {},
                                 const AddressCap& cap = {}, const AlsoAdmits& alsoAdmits = {});
    /// Says on stderr, at most once a minute, that new connections on the port are closed for want of open files.
    void warn(Port port);

private:
    struct Half {
        Half(std::size_t capacity, std::string warning) : book(capacity), warning(std::move(warning)) {}
        /// The places held, and those that may give way among them as its pieces, in the order in which they go.
        Shares book;
        /// Every place given and not yet ended, by its number.
        std::unordered_map<std::uint64_t, Place*> places;
        const std::string warning;
        FailureLog warnings{std::chrono::minutes(1)};
    };

    Half& half(Port port) { return port == Port::kHttp ? http_ : chat_; }
    const Half& half(Port port) const { return port == Port::kHttp ? http_ : chat_; }
    /// Under the lock: the place gives way to a newcomer, and is to be told.
    static void giveWay(Half& half, const Shares::Giver& giver, DeferredTells<ConnectionState>& losers);

    const int limit_;
    mutable std::mutex lock_;
    /// Signalled as the places that gave way to a newcomer have been told.
    std::condition_variable placesTold_;
    Half http_, chat_;
    /// Numbers the places, and the turns that they take in their lines, which order those of one rank.
    std::uint64_t placesGiven_ = 0, turnsTaken_ = 0;
};

/// What one open connection holds of the count: one file, given back when the last holder lets go.
class OpenFiles::Place {
public:
    Place(OpenFiles& files, Port port, Shares::Holder holder, GiveWay giveWay)
        : files_(files), port_(port), holder_(std::move(holder)), told_(std::move(giveWay)) {}
    /// Once any tell of its giving way on another thread has reached the connection.
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    /// What the connection does from now on. Come to a rank of the order from another, or to the same state again
    /// (heard from again), it stands at the end of its line; from one state to another of the same rank, it keeps its
    /// turn. False, with nothing changed, once the place has given way.
    bool setState(ConnectionState state);
    /// The same, only if it is in `from` still: false else, and then a request that was to run now must not.
    bool moveState(ConnectionState from, ConnectionState to);
    /// Counts the place again once it has given way, for a connection that goes on all the same in that state: its
    /// file is open, so it counts even past the port's half.
    void takeBack(ConnectionState state);

private:
    friend class OpenFiles;
    void setLocked(ConnectionState state);

    OpenFiles& files_;
    const Port port_;
    const Shares::Holder holder_;
    /// Its piece in the book, once it is admitted.
    std::uint64_t number_ = 0;
    /// What tells it that it gave way, and whether it is being told, outside the lock.
    DeferredTells<ConnectionState>::Recipient told_;
    // Under the count's lock.
    ConnectionState state_ = ConnectionState::kClosing;
    /// Its file counts from its admission until it gives way.
    bool isCounted_ = false, given_ = false;
};

}  // namespace server
