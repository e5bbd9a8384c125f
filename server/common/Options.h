// What a server is started with, what the game must show before every login, and the account the game keeps: read by
// the fronts, the game and the passport alike, below the server that owns them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace server {

/// "name" and "name@vantrel.local" are one account. The game's own setting must say the same.
inline constexpr char kAccountSuffix[] = "@vantrel.local";

/// What the checks before every login answer: whether the game is open, and to which versions.
struct Gate {
    /// While not empty the game is closed, and every game that asks is shown this notice.
    std::string closedNotice;
    /// A game of a lower version code is sent to `updateAddress` for a newer one.
    int lowestVersion = 0;
    std::string updateAddress;
};

/// How long the HTTP front waits on a connection before it gives up on it. Only tests shorten them.
struct HttpDeadlines {
    /// For the whole request header, from connecting or from the last answer.
    std::chrono::milliseconds header = std::chrono::seconds(10);
    /// For the body, once the header is in.
    std::chrono::milliseconds body = std::chrono::seconds(30);
    /// For the peer to take an answer.
    std::chrono::milliseconds answer = std::chrono::seconds(30);
    /// Between an answer and the next request on a connection kept open.
    std::chrono::milliseconds idle = std::chrono::seconds(5);
};

struct Options {
    /// Where the database lives; made if need be.
    std::string dataFolder;
    /// The balance tables; when empty, server/data of the source tree.
    std::string configFolder;
    std::string bindAddress = "127.0.0.1";
    /// 0 picks a free port.
    int port = 0;
    /// The same for the chat. The game learns it from the status reply.
    int chatPort = 0;
    /// A chat connection that has not logged in by then is closed. The game logs in as soon as it connects.
    std::chrono::milliseconds chatLoginDeadline = std::chrono::seconds(10);
    /// A chat connection that takes none of what waits for it for this long is closed; meanwhile it loses its oldest
    /// frames past its backlog.
    std::chrono::milliseconds chatAnswerDeadline = std::chrono::seconds(30);
    HttpDeadlines httpDeadlines;
    /// What the connections of both ports may hold in all: the HTTP port's requests and the answers that its peers
    /// have not taken yet, the chat's frames that wait for their peers, and each connection's buffers and own cost.
    /// Only tests make it smaller.
    std::size_t memoryBudget = std::size_t{256} << 20;
    /// Seconds since 1970, by default from the system. It is called on the server's own threads.
    std::function<std::int64_t()> clock;
    /// With a seed the server draws the same opponents and rewards every time.
    std::optional<std::uint64_t> seed;
    /// For tests: hashes passwords in microseconds, which protects nothing.
    bool cheapPasswords = false;
    /// For tests: called on the thread that hashes, before each slow hash of a password, so that a test can hold it.
    std::function<void()> beforeHash;
    /// The password with which a distribution channel's users arrive.
    std::string channelPassword = "907518";
    /// New accounts that one address (with IPv6, one /64 network) may make in an hour; its network (an IPv4 /24, an
    /// IPv6 /48) makes five times as many. 0 for no limit on either.
    int accountsPerHour = 20;
    Gate gate;
};

/// What the game keeps as its saved account.
struct Credentials {
    std::string passport;  ///< the name without its suffix
    std::string channel;   ///< the suffix, from the at-sign on
    std::string password;
    std::string md5;

    std::string uid() const { return passport + channel; }
};

}  // namespace server
