#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

/// A folder of its own under the temporary folder, removed with everything in it.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// How the program is started beyond its port and folder.
struct Launch {
    /// Cases make many accounts from one address, so the program's limit on new accounts an address is lifted where
    /// it has one, unless the limit is what is measured.
    bool limitsAccounts = false;
    /// The child's address space, in bytes, as `prlimit --as` sets it.
    rlim_t addressSpace = RLIM_INFINITY;
    /// The child's limit on open files, soft and hard, as `prlimit --nofile` sets it.
    rlim_t openFiles = RLIM_INFINITY;
    /// Where the program listens, as `--bind` takes it; by default the program's own choice, 127.0.0.1.
    std::string bindAddress;
    /// A file that puts the program's clock ahead of the system's by what it says ("+660" for 11 minutes), read
    /// afresh at every look at the clock, through libfaketime; the steady clock of its deadlines runs as it does. None
    /// by default.
    std::string clockFile;
    /// How long the program may take to say where it listens, as it loads its world.
    std::chrono::seconds patience = std::chrono::minutes(1);
};

/// The server program as a child process on a free loopback port, stopped as a user would stop it.
class ServerProcess {
public:
    /// Throws if the program does not say where it listens within the launch's patience.
    ServerProcess(const std::string& program, const std::string& dataFolder, const Launch& launch = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// "127.0.0.1:PORT", or as the program says where it listens: "[::]:PORT" for `--bind ::`.
    const std::string& address() const { return address_; }
    /// False once the program has ended, by itself or by a signal.
    bool isRunning();
    /// How a program asked to stop ended: how long it took, and its status as waitpid() gives it.
    struct Ending {
        double seconds = 0;
        int status = 0;
        bool inTime = false;
    };
    /// Stops the program as a user would, and kills it if it has not ended within its patience.
    Ending stop(std::chrono::seconds patience);
    /// A line of /proc/PID/status such as "VmRSS" or "VmHWM", in MB; nothing once the program has ended.
    std::optional<double> memory(std::string_view field) const;

private:
    pid_t child_ = -1;
    int output_ = -1;
    std::string address_;
};

/// As many open files as the system allows, since a crowd needs thousands.
void raiseOpenFileLimit();

/// The server's resident memory at its highest, sampled while it lives, and counting what came and went between two
/// looks, unless the program's peak is to be left out: each password hash takes 64 MB for a moment, so after a few
/// hashes at once the peak says more of them than of what is measured.
class MemoryWatch {
public:
    explicit MemoryWatch(ServerProcess& server, bool countsPeak = true)
        : server_(server), countsPeak_(countsPeak), before_(server.memory("VmRSS").value_or(0)), most_(before_) {}

    void look();
    /// At the start, its growth at most, and how far above the start it still is.
    void addFigures(Json& line);

private:
    ServerProcess& server_;
    const bool countsPeak_;
    std::mutex lock_;
    const double before_;
    double most_;
};

/// How long a request may take, from connecting to the whole reply. Today's search on the largest world has taken 18 s.
inline constexpr std::chrono::seconds kPatience{120};

/// Every address of 127.0.0.0/8 is this machine, and the server tells them apart as it tells apart games on other
/// machines: the player measured comes from this one, whoever loads the server from others.
inline constexpr char kPlayerAddress[] = "127.0.0.2";
/// Where an attack from a single address comes from.
inline constexpr char kAttackerAddress[] = "127.0.0.3";

/// "127.0.X.Y" for a number of 256 X + Y, so that many clients can each have an address of their own.
std::string loopbackAddress(int number);

/// An IPv6 site of 65,536 /64s, such as "2001:db8:1" (the documentation prefix, so that it is no real network's),
/// reaches this machine for as long as this lives, if the system lets it be routed to the loopback. Cases that run
/// at once use sites of their own, for a site that is routed already cannot be added again.
class RoutedSite {
public:
    explicit RoutedSite(std::string site);
    ~RoutedSite();
    RoutedSite(const RoutedSite&) = delete;
    RoutedSite& operator=(const RoutedSite&) = delete;

    bool isRouted() const { return isRouted_; }

private:
    std::string command(const std::string& verb) const;

    std::string site_;
    bool isRouted_;
};

/// Where requests go, and the loopback address that they come from; by default the one that the system picks,
/// 127.0.0.1.
struct Route {
    Route(std::string server, std::string from = "") : server(std::move(server)), from(std::move(from)) {}
    std::string server;
    std::string from;
};

/// An HTTP reply read whole.
struct Reply {
    unsigned status = 0;
    std::string body;
};

/// A TCP connection to the server that does whatever a client may, a hostile one too; every wait has a deadline.
class Connection {
public:
    /// Nothing if the server did not take it before the deadline.
    static std::optional<Connection> open(const Route& route, Clock::time_point deadline);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    /// All of the bytes; false if the server closed the connection first or the deadline passed.
    bool send(std::string_view bytes, Clock::time_point deadline);
    /// As much as the socket takes without waiting; false if the server has closed the connection.
    bool sendNow(std::string_view bytes);
    /// Whether the server has closed the connection. What it said before, an error reply for instance, is dropped.
    bool isClosedByServer();
    /// The same without reading anything, for a client that reads nothing: whether the server has reset the
    /// connection, or its end has come after all that it sent.
    bool isClosedUnread() const;
    /// The reply to the request sent, or nothing if none came whole before the deadline.
    std::optional<Reply> reply(Clock::time_point deadline);
    /// Whether the server sends something before the deadline, rather than nothing or the end of the connection.
    bool isAnswered(Clock::time_point deadline);

private:
    explicit Connection(int socket) : socket_(socket) {}
    bool await(short events, Clock::time_point deadline) const;

    int socket_ = -1;
};

/// What the game keeps of an account and sends with every request.
struct Account {
    std::string uid, password, md5;
};

/// A GET, or with a form a POST, as the game sends every request: one to a connection.
std::string requestFor(const Route& route, const std::string& target, const std::optional<std::string>& form = {});
/// The same on a fresh connection; the reply unparsed, whatever
/// its status, or nothing if none came whole in time.
std::optional<Reply> fetchReply(const Route& route, const std::string& target,
                                const std::optional<std::string>& form = {}, std::chrono::seconds patience = kPatience);
/// The same parsed; nothing unless it came in time with 200.
std::optional<Json> fetch(const Route& route, const std::string& target, const std::optional<std::string>& form = {},
                          std::chrono::seconds patience = kPatience);
/// The same timed, in milliseconds; nothing if no reply came.
std::optional<double> timedFetch(const Route& route, const std::string& target,
                                 const std::optional<std::string>& form = {},
                                 std::chrono::seconds patience = kPatience);

/// The port of the chat, as the server's status names it. Throws if the status is unanswered.
int chatPort(const Route& route);
/// The target of a game request as the game writes it.
std::string gameTarget(const Account& account, const std::string& method, const std::string& parameters = "");
/// A game request timed, in milliseconds; nothing if it was refused or no reply came.
std::optional<double> timedCall(const Route& route, const Account& account, const std::string& method,
                                const std::string& parameters = "");
/// A new account by the game's quick start. Throws if it is refused.
Account quickAccount(const Route& route);
/// The target of a login as the account box sends it.
std::string loginTarget(const std::string& user, const std::string& password);
/// Throws if the password is refused.
Account logIn(const Route& route, const std::string& user, const std::string& password);

double millisecondsSince(Clock::time_point start);

/// Latencies in milliseconds, and the figures drawn from them.
class Latencies {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    void add(const Latencies& more) { samples_.insert(samples_.end(), more.samples_.begin(), more.samples_.end()); }
    std::size_t count() const { return samples_.size(); }
    /// The nearest rank: 50 gives the median. 0 when there is no sample.
    double percentile(double percent) const;
    double slowest() const;
    std::size_t countAtLeast(double milliseconds) const;

private:
    std::vector<double> samples_;
};

/// Rounded to a tenth of a millisecond, so that a line stays readable.
double rounded(double milliseconds);

/// Tells whether there was work left, and did it.
using Step = std::function<bool(int client, int round)>;

struct Sample {
    Latencies heartbeats;
    int errors = 0;
    int steps = 0;
};

/// The player's heartbeats, one after another with a pause, while each client takes steps on a thread of its own.
Sample heartbeatsDuring(const Route& player, const Account& account, int clients, const Step& step,
                        std::chrono::seconds duration);
