/*
 * Runs a game server as a child process and puts load on it over plain HTTP, measuring how fast it
 * answers and how much memory it takes. A ServerProcess reads the listening address from the
 * child's first line of output. Requests then go through a Route: each fetch opens its own
 * non-blocking Connection, sends one request and parses the reply, all under a single deadline.
 * Failures on the network come back as empty optionals, while failures in setting up a run throw.
 * heartbeatsDuring() combines these parts, timing one player's calls while other threads load the
 * server.
 */
#include "Traffic.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/beast/http.hpp>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

/// Debian's libfaketime, for the threads of a program.
constexpr char kFakeClock[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
/// The largest reply read, well above the largest that the game gets (a town with its battle log).
constexpr std::uint64_t kLargestReply = 64 << 20;
constexpr std::size_t kReadSize = 64 << 10;

/// Everything that the program writes to its standard output until it ends.
std::string outputOf(const std::string& program, const char* argument) {
    int pipe[2];
    // Close-on-exec keeps both ends out of programs that other threads start meanwhile. A stray
    // copy of the write end would hold back the end of file that the read loop waits for.
    if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), argument, nullptr);
        _exit(127);
    }
    // The parent has to give up its own write end, or read() would never report the end of the
    // output.
    close(pipe[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got = 0; child > 0 && (got = read(pipe[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
    close(pipe[0]);
    if (child < 0) throw std::runtime_error("cannot start " + program);
    // The exit status is not looked at: a program that could not be executed simply yields empty
    // output.
    waitpid(child, nullptr, 0);
    return output;
}

/// Older builds refuse an option that they do not know, so it is passed only to those whose help lists it.
bool knowsOption(const std::string& program, const std::string& option) {
    // The lock is held while the program runs, so threads asking at the same time wait for one run
    // instead of each starting their own. Each program's help is then kept until the bench ends.
    static std::mutex lock;
    static std::map<std::string, std::string> helps;
    const std::lock_guard locked(lock);
    auto help = helps.find(program);
    if (help == helps.end()) help = helps.emplace(program, outputOf(program, "--help")).first;
    return help->second.find(option) != std::string::npos;
}

/// An IPv4 or IPv6 address and port, as bind() and connect() take it.
struct SocketAddress {
    sockaddr_storage address{};
    socklen_t size = 0;

    int family() const { return address.ss_family; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// Takes numeric addresses only, as inet_pton() looks up no names. The size is set to that of the
// family found, because the storage itself is larger than either address.
SocketAddress socketAddress(const std::string& host, int port) {
    SocketAddress place;
    auto& v4 = reinterpret_cast<sockaddr_in&>(place.address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(place.address);
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<std::uint16_t>(port));
        place.size = sizeof v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<std::uint16_t>(port));
        place.size = sizeof v6;
    } else {
        throw std::runtime_error("no address: " + host);
    }
    return place;
}

/// "127.0.0.1:PORT" or "[::1]:PORT"
SocketAddress serverAddress(const std::string& server) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8080"
    // splits into "[::1]" and 8080, and the brackets are then taken off for inet_pton().
    const auto colon = server.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("no port in " + server);
    std::string host = server.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    return socketAddress(host, std::stoi(server.substr(colon + 1)));
}

}  // namespace

Folder::Folder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/vantrel-server-bench-XXXXXX";
    // mkdtemp() writes the name it chose over the X's, so the pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + pattern);
    path_ = pattern;
}

Folder::~Folder() {
    // With an error code remove_all() reports failures there instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Returns only once the program has announced its address, so requests can follow at once. Port 0
// lets the system pick a free port, which is why the address has to be read back from the output.
ServerProcess::ServerProcess(const std::string& program, const std::string& dataFolder, const Launch& launch) {
    std::vector<std::string> arguments{program, "--port", "0", "--data", dataFolder};
    if (!launch.bindAddress.empty()) arguments.insert(arguments.end(), {"--bind", launch.bindAddress});
    if (!launch.limitsAccounts && knowsOption(program, "--accounts-per-hour")) {
        arguments.insert(arguments.end(), {"--accounts-per-hour", "0"});
    }
    // Made before the fork: the child may only call what is safe between fork and exec.
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, so that vector must not change from here
    // until the exec. The same holds for settings and the environment below.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    if (!launch.clockFile.empty()) {
        // The dynamic loader merely warns about a preload that it cannot find, and the server
        // would then run on the real clock unnoticed.
        if (!std::filesystem::exists(kFakeClock)) throw std::runtime_error(std::string(kFakeClock) + " is missing");
        settings = {std::string("LD_PRELOAD=") + kFakeClock, "FAKETIME_TIMESTAMP_FILE=" + launch.clockFile,
                    "FAKETIME_NO_CACHE=1", "DONT_FAKE_MONOTONIC=1"};
    }
    std::vector<char*> environment;
    for (char** each = environ; *each; ++each) environment.push_back(*each);
    for (std::string& setting : settings) environment.push_back(setting.data());
    environment.push_back(nullptr);
    const rlimit addressSpace{launch.addressSpace, launch.addressSpace};
    const rlimit openFiles{launch.openFiles, launch.openFiles};

    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    child_ = fork();
    if (child_ == 0) {
        // The copy made by dup2() does not inherit close-on-exec, so standard output survives the
        // exec while both original ends close.
        dup2(pipe[1], STDOUT_FILENO);
        // The limits are set in the child so that the bench keeps its own. An early exit here
        // closes the pipe without a line, which the parent reports as a failed start.
        if (launch.addressSpace != RLIM_INFINITY && setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(126);
        if (launch.openFiles != RLIM_INFINITY && setrlimit(RLIMIT_NOFILE, &openFiles) != 0) _exit(126);
        execve(program.c_str(), argv.data(), environment.data());
        _exit(127);
    }
    close(pipe[1]);
    output_ = pipe[0];
    if (child_ < 0) throw std::runtime_error("cannot start " + program);

    // The program says where it listens once it does.
    std::string line;
    pollfd waiting{.fd = output_, .events = POLLIN, .revents = 0};
    char letter = 0;
    const auto patience = static_cast<int>(std::chrono::milliseconds(launch.patience).count());
    // The patience applies to each wait for a byte, not to the whole line. The loop also ends when
    // the child exits, as read() then returns 0.
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, patience) == 1 && read(output_, &letter, 1) == 1) {
        line += letter;
    }
    constexpr std::string_view kListening = "listening on ";
    if (!line.starts_with(kListening)) throw std::runtime_error(program + " did not start");
    address_ = line.substr(kListening.size(), line.find('\n') - kListening.size());
}

// Waits for as long as the program takes to end; stop() is the way to end it within a limit. After
// stop(), or once isRunning() has seen the end, child_ is -1 and just the pipe is left to close.
ServerProcess::~ServerProcess() {
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

// Asks the program to end and kills it when patience runs out. The time reported is taken before
// the kill, so for a killed program it is roughly the patience. A program already reaped gives an
// Ending with its default values.
ServerProcess::Ending ServerProcess::stop(std::chrono::seconds patience) {
    Ending ending;
    if (child_ <= 0) return ending;
    const auto start = Clock::now();
    kill(child_, SIGTERM);
    // The child is checked before the clock, so it gets at least one look even with no patience at
    // all.
    while (!(ending.inTime = waitpid(child_, &ending.status, WNOHANG) == child_) && Clock::now() - start < patience)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ending.seconds = millisecondsSince(start) / 1000;
    if (!ending.inTime) {
        kill(child_, SIGKILL);
        waitpid(child_, &ending.status, 0);
    }
    // Once reaped, the process id may be given to another process, so it must not be signalled or
    // waited for again.
    child_ = -1;
    return ending;
}

// Without WNOHANG this would block until the program ends. Seeing the end also reaps the child, so
// a later stop() has no status to report.
bool ServerProcess::isRunning() {
    if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) == child_) child_ = -1;
    return child_ > 0;
}

// Gives a field of the process status in units of 1024 kB: 12345 kB becomes about 12.06. The colon
// check keeps a field from matching a longer name that begins with it. Nothing is returned once
// the process has ended.
std::optional<double> ServerProcess::memory(std::string_view field) const {
    if (child_ <= 0) return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(child_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // "VmRSS:	   12345 kB"
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return std::nullopt;
}

// Raises the soft limit to the hard one, which needs no privilege. Children inherit it, so a
// server started afterwards has the raised limit too unless its Launch sets another.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Keeps the highest reading so far. A failed reading counts as 0 and so cannot lower it. VmHWM is
// the kernel's own peak since the process started, and catches rises between two looks, but also
// those from before the watch.
void MemoryWatch::look() {
    const std::lock_guard locked(lock_);
    most_ = std::max(most_, server_.memory("VmRSS").value_or(0));
    if (countsPeak_) most_ = std::max(most_, server_.memory("VmHWM").value_or(0));
}

// Does not wait itself: the last figure describes the moment of the call, so any time for the
// server to settle has to pass before it. A figure below zero means that the server holds less
// than it did at the start.
void MemoryWatch::addFigures(Json& line) {
    look();
    const double after = server_.memory("VmRSS").value_or(0);
    line["resident_before_mb"] = std::round(before_);
    line["growth_mb"] = std::round(most_ - before_);
    line["kept_10s_after_mb"] = std::round(after - before_);
}

// Gives each number up to 65535 its own loopback address, so that clients can appear to come from
// different places: 300 becomes 127.0.1.44. Beyond that the addresses repeat.
std::string loopbackAddress(int number) {
    return "127.0." + std::to_string(number / 256 % 256) + "." + std::to_string(number % 256);
}

RoutedSite::RoutedSite(std::string site)
    : site_(std::move(site)), isRouted_(std::system(command("add").c_str()) == 0) {}

// Removes only a route that this object added. If the add failed, for instance because the route
// was there already, it is left alone.
RoutedSite::~RoutedSite() {
    if (isRouted_) std::system(command("del").c_str());
}

std::string RoutedSite::command(const std::string& verb) const {
    return "ip -6 route " + verb + " local " + site_ + "::/48 dev lo 2>/dev/null";
}

// Returns nothing when the connection fails or the deadline passes, but throws when an address
// cannot be parsed. The socket belongs to the Connection from the start, so each early return
// closes it.
std::optional<Connection> Connection::open(const Route& route, Clock::time_point deadline) {
    const SocketAddress server = serverAddress(route.server);
    Connection connection(socket(server.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (connection.socket_ < 0) return std::nullopt;
    if (!route.from.empty()) {
        // The port is chosen at connect(), for the whole pair of addresses: chosen at bind(), one source address would
        // run out of ports after some thousand connections, as their ends wait out TIME_WAIT.
        const int yes = 1;
        setsockopt(connection.socket_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
        // An IPv6 network routed to the loopback is local, but its addresses are on no interface.
        if (server.family() == AF_INET6) setsockopt(connection.socket_, IPPROTO_IPV6, IPV6_FREEBIND, &yes, sizeof yes);
        const SocketAddress source = socketAddress(route.from, 0);
        if (bind(connection.socket_, source.get(), source.size) != 0) return std::nullopt;
    }
    if (connect(connection.socket_, server.get(), server.size) != 0) {
        if (errno != EINPROGRESS || !connection.await(POLLOUT, deadline)) return std::nullopt;
        // A writable socket says only that the attempt is over; SO_ERROR tells whether it
        // succeeded.
        int failure = 0;
        socklen_t size = sizeof failure;
        if (getsockopt(connection.socket_, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
            return std::nullopt;
    }
    return connection;
}

Connection::~Connection() {
    if (socket_ >= 0) close(socket_);
}

// The source is left with -1, so that just one of the two closes the socket.
Connection::Connection(Connection&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}

// The socket held before passes to the other object, whose destructor closes it.
Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
}

// Also returns true when poll() reports an error or a hangup, which the caller's next send() or
// recv() then meets. An interrupted wait resumes with the time that is left.
bool Connection::await(short events, Clock::time_point deadline) const {
    pollfd waiting{.fd = socket_, .events = events, .revents = 0};
    for (;;) {
        // Rounded up, as 0.4 ms cut down to 0 would look like a deadline already passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool Connection::send(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the bench.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if ((errno != EAGAIN && errno != EINTR) || !await(POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

// Makes a single attempt and never waits. A full send buffer counts as success, and bytes that did
// not fit are dropped, so false means that the connection itself has failed.
bool Connection::sendNow(std::string_view bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0 || errno == EAGAIN || errno == EINTR;
}

// Reads and discards whatever has arrived until the socket is empty or ended, so reply() cannot be
// used for those bytes afterwards.
bool Connection::isClosedByServer() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
        if (got > 0) continue;
        return got == 0 || (errno != EAGAIN && errno != EINTR);
    }
}

// Asks poll() alone, with no wait, so data that has arrived stays unread in the socket.
bool Connection::isClosedUnread() const {
    pollfd state{.fd = socket_, .events = POLLRDHUP, .revents = 0};
    return poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Peeking leaves the byte in place for a later reply(). A connection that the server closed
// without a byte gives 0 from recv() and so counts as unanswered.
bool Connection::isAnswered(Clock::time_point deadline) {
    char byte;
    return await(POLLIN, deadline) && recv(socket_, &byte, 1, MSG_PEEK) == 1;
}

// Reads until the parser has a whole message, whatever its status. It tries recv() first and waits
// only when nothing is there.
std::optional<Reply> Connection::reply(Clock::time_point deadline) {
    namespace http = boost::beast::http;
    http::response_parser<http::string_body> parser;
    parser.eager(true);
    parser.body_limit(kLargestReply);
    std::string unparsed;
    std::string buffer(kReadSize, '\0');
    boost::system::error_code failure;
    while (!parser.is_done()) {
        const ssize_t got = recv(socket_, buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if ((errno != EAGAIN && errno != EINTR) || !await(POLLIN, deadline)) return std::nullopt;
        } else if (got == 0) {
            // Closed before a reply began, as a server at its limit of connections does.
            if (!parser.got_some()) return std::nullopt;
            // A reply without a length ends with the connection.
            parser.put_eof(failure);
            // A reply that promised a length and was cut short fails here, rather than passing as
            // a shorter one.
            if (failure || !parser.is_done()) return std::nullopt;
        } else {
            unparsed.append(buffer.data(), static_cast<std::size_t>(got));
            while (!unparsed.empty() && !parser.is_done()) {
                // The parser may take less than it is given, such as when a header is still
                // incomplete. The rest stays at the front of unparsed and is offered again with
                // the next bytes.
                unparsed.erase(0, parser.put(boost::asio::buffer(unparsed), failure));
                if (failure == http::error::need_more) break;
                if (failure) return std::nullopt;
            }
        }
    }
    return Reply{parser.get().result_int(), std::move(parser.get().body())};
}

// Having a form makes it a POST, even if the form is empty. The target and form go in as they are,
// so they must be escaped already. Connection: close fits the use of one connection per request.
std::string requestFor(const Route& route, const std::string& target, const std::optional<std::string>& form) {
    std::string request =
        (form ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: " + route.server + "\r\nConnection: close\r\n";
    if (form) {
        request +=
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form->size()) +
            "\r\n\r\n" + *form;
    } else {
        request += "\r\n";
    }
    return request;
}

std::optional<Reply> fetchReply(const Route& route, const std::string& target, const std::optional<std::string>& form,
                                std::chrono::seconds patience) {
    // One deadline covers connecting, sending and reading, so a slow start leaves less time for
    // the reply.
    const auto deadline = Clock::now() + patience;
    std::optional<Connection> connection = Connection::open(route, deadline);
    if (!connection || !connection->send(requestFor(route, target, form), deadline)) return std::nullopt;
    return connection->reply(deadline);
}

std::optional<Json> fetch(const Route& route, const std::string& target, const std::optional<std::string>& form,
                          std::chrono::seconds patience) {
    const std::optional<Reply> reply = fetchReply(route, target, form, patience);
    if (!reply || reply->status != 200) return std::nullopt;
    // The false turns off exceptions: a body that is not JSON gives a discarded value, which
    // becomes an empty result.
    Json body = Json::parse(reply->body, nullptr, false);
    return body.is_discarded() ? std::nullopt : std::optional(std::move(body));
}

std::optional<double> timedFetch(const Route& route, const std::string& target, const std::optional<std::string>& form,
                                 std::chrono::seconds patience) {
    const auto start = Clock::now();
    // The condition is evaluated first, so the time covers the whole fetch, from connecting to
    // parsing the JSON.
    return fetch(route, target, form, patience) ? std::optional(millisecondsSince(start)) : std::nullopt;
}

int chatPort(const Route& route) {
    const std::optional<Json> status = fetch(route, "/login_status/", "");
    if (!status) throw std::runtime_error("the status is unanswered");
    return (*status)["chat"].value("host_port", 0);
}

// The parameters are name=value pairs joined by "&" and already escaped. The account's uid serves
// as the passport too.
std::string gameTarget(const Account& account, const std::string& method, const std::string& parameters) {
    return "/game_api/?method=" + method + "&uid=" + account.uid + "&" + parameters +
           "&platform=linux&MacAddress=bench&passport=" + account.uid + "&password=" + account.password +
           "&md5=" + account.md5;
}

std::optional<double> timedCall(const Route& route, const Account& account, const std::string& method,
                                const std::string& parameters) {
    const auto start = Clock::now();
    const std::optional<Json> reply = fetch(route, gameTarget(account, method, parameters));
    // A reply without a return code counts as refused, so only calls that the game accepted give a
    // time.
    if (!reply || reply->value("return_code", 1) != 0) return std::nullopt;
    return millisecondsSince(start);
}

namespace {

Account accountFrom(const std::optional<Json>& reply, const std::string& password, const std::string& what) {
    if (!reply || reply->value("hret", 1) != 0) throw std::runtime_error(what + " was refused");
    return {reply->at("passport"), password, reply->at("md5")};
}

}  // namespace

Account quickAccount(const Route& route) {
    const std::optional<Json> reply = fetch(route, "/passport_publish/fastLogon");
    // Without a reply the empty password is never used, because accountFrom() throws first.
    return accountFrom(reply, reply ? reply->value("password", "") : "", "a quick account");
}

std::string loginTarget(const std::string& user, const std::string& password) {
    return "/passport_publish/login.sa?user=" + user + "&password=" + password;
}

Account logIn(const Route& route, const std::string& user, const std::string& password) {
    return accountFrom(fetch(route, loginTarget(user, password)), password, "the login of " + user);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the nearest rank, so the result is a measured sample and not an interpolation. The 95th
// percentile of 10 samples has rank ceil(9.5) = 10, the slowest. The clamp keeps 0 percent at the
// first sample.
double Latencies::percentile(double percent) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::ranges::sort(sorted);
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Latencies::slowest() const { return samples_.empty() ? 0 : std::ranges::max(samples_); }

std::size_t Latencies::countAtLeast(double milliseconds) const {
    return std::ranges::count_if(samples_, [milliseconds](double sample) { return sample >= milliseconds; });
}

// Keeps one decimal: 12.34 becomes 123 tenths, then 12.3.
double rounded(double milliseconds) { return std::round(milliseconds * 10) / 10; }

namespace {

constexpr auto kHeartbeatPause = std::chrono::milliseconds(20);

}  // namespace

// The step is called from several threads at once, one per client, so it must allow that. Each
// client counts its own rounds from 0 and drops out for good when a step returns false; that step
// is not counted.
Sample heartbeatsDuring(const Route& player, const Account& account, int clients, const Step& step,
                        std::chrono::seconds duration) {
    std::atomic<bool> stop = false;
    std::atomic<int> steps = 0;
    Sample sample;
    {
        // The threads are joined at the end of this block, after stop is set. The flag and the
        // counter are declared outside it because the threads use them until then, and the total
        // is read only after the last step has finished.
        std::vector<std::jthread> loaders;
        for (int client = 0; client < clients; ++client) {
            loaders.emplace_back([&, client] {
                for (int round = 0; !stop && step(client, round); ++round) ++steps;
            });
        }
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            if (const auto milliseconds = timedCall(player, account, "attack.refresh")) {
                sample.heartbeats.add(*milliseconds);
            } else {
                ++sample.errors;
            }
            // The pause follows each answer, so slow answers also mean fewer heartbeats within the
            // duration.
            std::this_thread::sleep_for(kHeartbeatPause);
        }
        stop = true;
    }
    sample.steps = steps;
    return sample;
}
