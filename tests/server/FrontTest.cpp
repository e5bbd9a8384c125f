#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "HeldTurns.h"
#include "ServerTest.h"
#include "config/Config.h"
#include "config/DefaultFolder.h"
#include "game/FormBounds.h"
#include "http/HttpConnection.h"
#include "http/HttpListener.h"
#include "play/BattleReport.h"
#include "support/Wire.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// What the server sent on a connection, and whether it closed it.
struct Received {
    std::string text;
    bool closed = false;

    /// The status of the first answer that is not an interim one; 0 if none came.
    int status() const {
        for (std::size_t line = text.find("HTTP/1."); line != std::string::npos;
             line = text.find("HTTP/1.", line + 1)) {
            const int code = std::atoi(text.c_str() + line + 9);
            if (code >= 200) return code;
        }
        return 0;
    }
};

/// A bare connection to the server, from one address of the loopback, for what no well-behaved client would send.
class Peer {
public:
    /// A receive buffer of some bytes, if given, holds less of an answer than the server has to send.
    explicit Peer(const std::string& serverAddress, const char* from = "127.0.0.1", int receiveBuffer = 0)
        : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (receiveBuffer > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in own{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, from, &own.sin_addr);
        sockaddr_in server = own;
        server.sin_port = htons(std::stoi(serverAddress.substr(serverAddress.rfind(':') + 1)));
        inet_pton(AF_INET, serverAddress.substr(0, serverAddress.rfind(':')).c_str(), &server.sin_addr);
        const timeval sendWait{.tv_sec = 10, .tv_usec = 0};
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof sendWait);
        const bool connected = bind(socket_, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0 &&
                               connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        EXPECT_TRUE(connected) << std::strerror(errno);
    }
    ~Peer() { close(socket_); }

    /// False once the server has closed the connection, or has taken nothing for the send timeout.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(sent);
        }
        return true;
    }

    /// What comes until the server closes the connection or the wait is over, with a pause after each read if given.
    Received receive(std::chrono::milliseconds wait = 5s, std::chrono::milliseconds pause = 0ms) {
        Received received;
        const auto end = Clock::now() + wait;
        char buffer[4096];
        while (Clock::now() < end) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now()).count();
            const timeval timeout{.tv_sec = left / 1'000'000, .tv_usec = std::max<long>(left % 1'000'000, 1)};
            setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            const ssize_t count = recv(socket_, buffer, sizeof buffer, 0);
            if (count > 0) {
                received.text.append(buffer, count);
                std::this_thread::sleep_for(pause);
            } else if (count == 0 || errno == ECONNRESET) {
                received.closed = true;
                break;
            }
        }
        return received;
    }

    /// Whether the server has closed the connection, without reading what it sent.
    bool isClosed() const {
        pollfd state{.fd = socket_, .events = POLLRDHUP, .revents = 0};
        return poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

private:
    int socket_;
};

/// Whether the server has taken every connection that has come to its port and read all that has reached it, as the
/// kernel counts; waits for that up to half a minute, where a loaded machine may take far longer than any pause.
bool awaitTakenByServer(const std::string& serverAddress) {
    // As the kernel writes an IPv4 address and port: the address's bytes as one number of this machine's order.
    in_addr address{};
    inet_pton(AF_INET, serverAddress.substr(0, serverAddress.rfind(':')).c_str(), &address);
    const std::string local =
        fmt::format("{:08X}:{:04X}", address.s_addr, std::stoi(serverAddress.substr(serverAddress.rfind(':') + 1)));
    const auto isTaken = [&local] {
        std::ifstream rows("/proc/net/tcp");
        std::string row;
        std::getline(rows, row);  // the heading
        while (std::getline(rows, row)) {
            std::istringstream fields(row);
            std::string slot, own, remote, state, queues;
            fields >> slot >> own >> remote >> state >> queues;
            // Of the listening socket, the connections not accepted yet; of a connection, the bytes not read.
            if (own == local && std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16) != 0) return false;
        }
        return true;
    };
    for (const auto end = Clock::now() + 30s; Clock::now() < end; std::this_thread::sleep_for(2ms)) {
        if (isTaken()) return true;
    }
    return false;
}

/// Whether a request from another address is answered within the bound.
bool answersAnotherAddressWithin(const std::string& address, Clock::duration bound) {
    const auto start = Clock::now();
    const HttpReply reply = fetch(address, "/login_status/", "", "127.0.0.2");
    return reply.status == 200 && Clock::now() - start < bound;
}

const std::string kStatusRequest = "POST /login_status/ HTTP/1.1\r\nHost: here\r\nContent-Length: 0\r\n\r\n";

const server::Config& config() {
    static const server::Config config(server::defaultConfigFolder());
    return config;
}

/// The largest body that the front takes, that of the longest raid result.
std::size_t largestForm() { return server::FormBounds(config()).largestBody(); }

/// A form of that size, up to the largest, that the front hands to the game, which finds no account in it: a raid
/// result as long as its method takes it, every byte escaped, the rest in a field that no method reads, and an "a"
/// last.
std::string gameFormOfSize(std::size_t bytes) {
    std::string form = "method=attack.attack_after_result&uid=nobody&result=";
    const std::size_t fill = std::string_view("&fill=a").size();
    static const std::size_t longest = server::BattleReport::raidBound(config());
    for (std::size_t escaped = 0; escaped < longest && form.size() + 3 + fill <= bytes; ++escaped) form += "%61";
    form += "&fill=";
    form.resize(std::max(bytes, form.size() + 1), 'a');
    return form;
}

/// The header of a POST of a form of that size to the game, on a connection of its own.
std::string postHeader(std::size_t bytes) {
    return "POST /game_api/ HTTP/1.1\r\nHost: here\r\nConnection: close\r\nContent-Length: " + std::to_string(bytes) +
           "\r\n\r\n";
}

/// The same with the form.
std::string formOfSize(std::size_t bytes) { return postHeader(bytes) + gameFormOfSize(bytes); }

}  // namespace

using Front = ServerTest;

TEST_F(Front, SilentConnectionsHoldUpNobody) {
    std::vector<std::unique_ptr<Peer>> silent;
    for (int count = 0; count < 8; ++count) silent.push_back(std::make_unique<Peer>(server_.address()));
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));
}

// A client that floods the server with one endless header must be refused at the limit, not read to the end, and the
// server must go on answering others.
TEST_F(Front, RefusesAnOversizedRequestBeforeReadingIt) {
    constexpr std::size_t kFlood = 32 << 20;
    const std::string manyFields = [] {
        std::string fields;
        for (int field = 0; field < 101; ++field) fields += "X-Field-" + std::to_string(field) + ": 1\r\n";
        return fields;
    }();
    const struct {
        const char* what;
        std::string start, filler;
        int status;
    } cases[] = {
        {"request line", "GET /game_api/?method=", "a", 414},
        {"header line", "GET /game_api/ HTTP/1.1\r\nX-Long: ", "a", 431},
        {"header of many short lines", "GET /game_api/ HTTP/1.1\r\n", "X-Short: 1\r\n", 431},
        {"too many fields", "GET /game_api/ HTTP/1.1\r\n" + manyFields, "X-More: 1\r\n", 431},
        {"body", "POST /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: " + std::to_string(kFlood) + "\r\n\r\n",
         "a", 413},
    };
    for (const auto& c : cases) {
        Peer peer(server_.address());
        auto sent = std::async(std::launch::async, [&] {
            std::size_t total = c.start.size();
            if (!peer.send(c.start)) return total;
            const std::string chunk = [&] {
                std::string bytes;
                while (bytes.size() < 64 << 10) bytes += c.filler;
                return bytes;
            }();
            while (total < kFlood && peer.send(chunk)) total += chunk.size();
            return total;
        });
        const Received received = peer.receive();
        EXPECT_EQ(received.status(), c.status) << c.what;
        EXPECT_TRUE(received.closed) << c.what;
        EXPECT_LT(sent.get(), kFlood) << c.what;
    }
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));
}

namespace {

/// What the process has taken from the allocator, in use.
std::size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

// A header that promises a body costs nothing until the body comes, or a crowd that sends none would hold the largest
// form each until the deadline.
TEST_F(Front, APromisedBodyTakesNoMemoryBeforeItArrives) {
    const std::size_t before = allocatedBytes();
    std::vector<std::unique_ptr<Peer>> promising;
    for (int count = 0; count < 64; ++count) {
        promising.push_back(std::make_unique<Peer>(server_.address()));
        promising.back()->send(postHeader(largestForm()) + "method=");
    }
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));
    EXPECT_LT(allocatedBytes(), before + (8 << 20));
    // The body still reaches the game whole, up to the limit.
    Peer whole(server_.address(), "127.0.0.3");
    whole.send(formOfSize(largestForm()));
    EXPECT_EQ(whole.receive().status(), 403);
}

namespace {

/// A request whose request line, longest field line and whole header have these sizes, without line ends but for the
/// whole, which counts them all.
std::string requestOfSizes(std::size_t requestLine, std::size_t fields, std::size_t fieldLine, std::size_t whole = 0) {
    const std::string start = "GET /game_api/?method=";
    std::string request = start + std::string(requestLine - start.size() - 9, 'a') + " HTTP/1.1\r\n";
    request += "Connection: close\r\n";
    for (std::size_t field = 1; field < fields; ++field) {
        const std::string name = "X-" + std::to_string(field) + ": ";
        request += name + std::string(field == 1 ? fieldLine - name.size() : 1, 'b') + "\r\n";
    }
    // The last field takes up what is left of the whole.
    if (whole > 0) request.insert(request.size() - 2, std::string(whole - request.size() - 2, 'c'));
    return request + "\r\n";
}

}  // namespace

TEST_F(Front, HoldsItsLimitsToTheByte) {
    const struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"request line of 8 KB", requestOfSizes(8192, 2, 100), 403},
        {"request line longer", requestOfSizes(8193, 2, 100), 414},
        {"field line of 8 KB", requestOfSizes(100, 2, 8192), 403},
        {"field line longer", requestOfSizes(100, 2, 8193), 431},
        {"100 fields", requestOfSizes(100, 100, 10), 403},
        {"101 fields", requestOfSizes(100, 101, 10), 431},
        {"header of 16 KB", requestOfSizes(8000, 3, 8000, 16384), 403},
        {"header larger", requestOfSizes(8000, 3, 8000, 16385), 431},
    };
    for (const auto& c : cases) {
        Peer peer(server_.address());
        peer.send(c.request);
        EXPECT_EQ(peer.receive().status(), c.status) << c.what << ": " << c.request.size();
    }
}

TEST_F(Front, ClosesConnectionsPastSixtyFourFromOneAddress) {
    std::vector<std::unique_ptr<Peer>> open;
    for (int count = 0; count < 64; ++count) open.push_back(std::make_unique<Peer>(server_.address()));
    Peer oneTooMany(server_.address());
    const Received refused = oneTooMany.receive(2s);
    EXPECT_TRUE(refused.closed);
    EXPECT_EQ(refused.text, "");
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));

    // One that ends makes room for another.
    open.pop_back();
    bool answered = false;
    for (const auto end = Clock::now() + 2s; !answered && Clock::now() < end;) {
        Peer another(server_.address());
        another.send("POST /login_status/ HTTP/1.1\r\nHost: here\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        answered = another.receive(1s).status() == 200;
    }
    EXPECT_TRUE(answered);
}

// What the game and its libraries rely on, on a connection of their own.
TEST_F(Front, AnswersAsTheGameExpects) {
    const struct {
        std::string request;
        int status;
        const char* contains;
    } cases[] = {
        {"POST /login_status/ HTTP/1.1\r\nHost: there:81\r\nContent-Length: 0\r\n\r\n", 200, R"("host_ip":"there:81")"},
        {"POST /login_status/ HTTP/1.1\r\nHost: [::1]:81\r\nContent-Length: 0\r\n\r\n", 200,
         R"("chat":{"host_ip":"::1","host_port")"},
        {"POST /login_status/ HTTP/1.1\r\nHost: [::1]\r\nContent-Length: 0\r\n\r\n", 200,
         R"("chat":{"host_ip":"::1","host_port")"},
        {"POST /upgrade/?VersionKey=3 HTTP/1.1\r\nHost: here\r\nContent-Length: 0\r\n\r\n", 200,
         "Content-Type: application/json; charset=utf-8"},
        {"GET /game_api/?method=attack.refresh HTTP/1.1\r\nHost: here\r\n\r\n", 403, "Content-Length: 0"},
        {"POST /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: 20\r\nExpect: 100-continue\r\n\r\n"
         "method=attack.refresh",
         403, "HTTP/1.1 100 Continue"},
        {"POST /game_api/ HTTP/1.1\r\nHost: here\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=b\r\n0\r\n\r\n", 403, ""},
        {"GET /passport_publish/fastLogon?game=vtl HTTP/1.1\r\nHost: here\r\n\r\n", 200, R"("hret":0)"},
        {"GET /passport_publish/loginXsa HTTP/1.1\r\nHost: here\r\n\r\n", 404, ""},
        {"GET /login_status/ HTTP/1.1\r\nHost: here\r\n\r\n", 404, ""},
        {"PUT /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: 0\r\n\r\n", 404, ""},
        {"BREW /game_api/ HTTP/1.1\r\nHost: here\r\n\r\n", 400, ""},
        {"nonsense\r\n\r\n", 400, ""},
        {"POST /login_status/ HTTP/1.0\r\n\r\n", 200, "Connection: close"},
    };
    for (const auto& c : cases) {
        Peer peer(server_.address());
        std::string request = c.request;
        // Ends each connection after its answer, as HTTP/1.0 does.
        if (const auto end = request.find(" HTTP/1.1\r\n"); end != std::string::npos)
            request.insert(end + 11, "Connection: close\r\n");
        peer.send(request);
        const Received received = peer.receive();
        EXPECT_EQ(received.status(), c.status) << c.request;
        EXPECT_NE(received.text.find(c.contains), std::string::npos) << c.request << received.text;
        EXPECT_TRUE(received.closed) << c.request;
    }
}

// The last answer is whole even when the client sent more than the server read, as a client does that sends its body
// past the limit, and takes it slowly: closing with bytes unread resets the connection, and the reset takes with it
// what of the answer the client has not read yet.
TEST_F(Front, TheLastAnswerArrivesWholeWhateverTheClientSentAfter) {
    given("new");
    const std::string config = "GET " + gameQuery(account_, "config.get_config") +
                               " HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n" + std::string(20 << 10, 'a');
    const std::size_t tooLarge = (1 << 20) + (256 << 10);
    const std::string body = "POST /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: " + std::to_string(tooLarge) +
                             "\r\n\r\n" + std::string(tooLarge, 'a');
    const struct {
        const char* what;
        const std::string& sent;
        int status;
    } cases[] = {{"20 KB after a request", config, 200}, {"a body past the limit", body, 413}};
    for (const auto& c : cases) {
        Peer peer(server_.address(), "127.0.0.1", 4 << 10);
        EXPECT_TRUE(peer.send(c.sent)) << c.what;
        const Received received = peer.receive(5s, 5ms);
        EXPECT_EQ(received.status(), c.status) << c.what;
        EXPECT_TRUE(received.closed) << c.what;
        const std::size_t header = received.text.find("\r\n\r\n");
        ASSERT_NE(header, std::string::npos) << c.what;
        const std::size_t length = std::stoul(received.text.substr(received.text.find("Content-Length: ") + 16));
        EXPECT_EQ(received.text.size() - header - 4, length) << c.what;
    }
}

// What the game's work throws, whatever it is, fails that request alone.
TEST_F(Front, AnswersARequestWhoseWorkFailedAndGoesOn) {
    given("new");
    failClockOnce();
    EXPECT_EQ(fetch(server_.address(), gameQuery(account_, "attack.refresh")).status, 500);
    EXPECT_EQ(fetch(server_.address(), gameQuery(account_, "attack.refresh")).status, 200);
}

namespace {

/// A front whose deadlines pass within a test.
class FrontDeadlines : public ServerTest {
protected:
    FrontDeadlines()
        : ServerTest([](server::Options& options) {
              options.httpDeadlines = {.header = 1s, .body = 1s, .answer = 1s, .idle = 500ms};
          }) {}
};

}  // namespace

TEST_F(FrontDeadlines, DrippingConnectionsHoldUpNobodyAndEndAtTheirDeadline) {
    std::vector<std::unique_ptr<Peer>> drips;
    for (int count = 0; count < 8; ++count) drips.push_back(std::make_unique<Peer>(server_.address()));
    auto dripping = std::async(std::launch::async, [&] {
        const std::string request = "GET /game_api/?method=attack.refresh HTTP/1.1\r\nHost: here\r\n";
        for (std::size_t next = 0; next < request.size(); ++next) {
            for (auto& drip : drips) drip->send(request.substr(next, 1));
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 1500ms));
    for (auto& drip : drips) {
        const Received received = drip->receive(3s);
        EXPECT_EQ(received.status(), 408);
        EXPECT_TRUE(received.closed);
    }
    dripping.wait();
}

TEST_F(FrontDeadlines, EndsConnectionsThatStall) {
    const struct {
        const char* what;
        std::string sent;
        int status;
    } cases[] = {
        {"silent", "", 408},
        {"body short", "POST /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: 30\r\n\r\nmethod=", 408},
        // A connection kept open after its answer is closed quietly when nothing more comes.
        {"idle", kStatusRequest, 200},
    };
    for (const auto& c : cases) {
        Peer peer(server_.address());
        const auto start = Clock::now();
        peer.send(c.sent);
        const Received received = peer.receive(5s);
        EXPECT_TRUE(received.closed) << c.what;
        EXPECT_LT(Clock::now() - start, 3s) << c.what;
        EXPECT_EQ(received.status(), c.status) << c.what << ": " << received.text;
        EXPECT_EQ(received.text.find("HTTP/1.1", 1), std::string::npos) << c.what << ": " << received.text;
    }
}

// After a 408 the server reads and drops what the client still sends, up to its bound, and counts every byte of it
// toward that bound, also those that the read begun before the deadline takes.
TEST_F(FrontDeadlines, ClosesAtTheBoundOfWhatItDropsAfterTheDeadline) {
    constexpr std::size_t kMostDropped = 2 << 20;
    Peer peer(server_.address());
    peer.send("GET /game_api/ HTTP/1.1\r\n");
    ASSERT_EQ(peer.receive(3s).status(), 408);
    ASSERT_TRUE(peer.send(std::string(kMostDropped + 1, 'a')));
    std::this_thread::sleep_for(700ms);
    // Closed at the bound rather than at the end of the 2 s that it gives the client to close, it answers the next
    // byte with a reset.
    peer.send("a");
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(peer.send("a"));
}

TEST_F(FrontDeadlines, KeepsAConnectionOpenForTheNextRequest) {
    Peer peer(server_.address());
    peer.send(kStatusRequest);
    std::this_thread::sleep_for(100ms);
    // The second comes in two parts, the first of them together with the end of the first request's wait.
    peer.send(kStatusRequest.substr(0, 10));
    std::this_thread::sleep_for(100ms);
    peer.send(kStatusRequest.substr(10) + "POST /upgrade/ HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n");
    const Received received = peer.receive();
    EXPECT_TRUE(received.closed);
    std::size_t answers = 0;
    for (std::size_t at = received.text.find("HTTP/1.1 200"); at != std::string::npos;
         at = received.text.find("HTTP/1.1 200", at + 1))
        ++answers;
    EXPECT_EQ(answers, 3u) << received.text;
}

namespace {

/// The real program under the limits that a shell command sets, with its error output.
class LimitedProgram {
public:
    /// Its errors go with its output unless `errors` says where else, as a shell's redirection of them does.
    LimitedProgram(const std::string& limits, const std::string& folder, const std::string& options = "",
                   const std::string& errors = "&1")
        : output_(popen((limits + " && echo $$ && exec " SERVER_PROGRAM " --port 0 --data " + folder + " " + options +
                         " 2>" + errors)
                            .c_str(),
                        "r")) {
        char address[64] = "";
        EXPECT_EQ(fscanf(output_, "%d listening on %63s", &id_, address), 2);
        this->address = address;
    }

    /// Everything it wrote after it began to listen.
    std::string end() {
        kill(id_, SIGTERM);
        std::string text;
        char buffer[4096];
        for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, output_)) > 0;) text.append(buffer, count);
        status = pclose(output_);
        return text;
    }

    /// Raises the running program's soft limit on the size of a file to its hard one.
    bool liftFileSizeLimit() const {
        rlimit limit{};
        if (prlimit(id_, RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
        limit.rlim_cur = limit.rlim_max;
        return prlimit(id_, RLIMIT_FSIZE, &limit, nullptr) == 0;
    }

    std::string address;
    /// As wait() gives it, once the program has ended.
    int status = -1;

private:
    FILE* output_;
    int id_ = 0;
};

}  // namespace

// The chat's port is by default the one after the HTTP port; after the last there is none, and a port number past it
// used to wrap round to a free port of the system's choosing, which an operator's firewall knows nothing of.
TEST_F(Front, RefusesToStartWithNoPortAfterTheLastForTheChat) {
    FILE* output = popen(("timeout 10 " SERVER_PROGRAM " --port 65535 --data " + folder_ + "/last 2>&1").c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, count);
    const int status = pclose(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(text.find("listening"), std::string::npos) << text;
    EXPECT_NE(text.find("--chat-port"), std::string::npos) << text;
}

// Past the open-file limit the server could accept nobody, and the chat and the database could open nothing.
TEST_F(Front, ClosesNewConnectionsNearTheOpenFileLimit) {
    const struct {
        const char* limit;
        bool refuses;
    } cases[] = {
        {"ulimit -n 100", true},
        // The soft limit is raised as far as the hard one allows.
        {"ulimit -Sn 100", false},
    };
    for (const auto& c : cases) {
        LimitedProgram program(c.limit, folder_ + "/limited");
        std::vector<std::unique_ptr<Peer>> peers;
        int refused = 0;
        for (int count = 0; count < 40; ++count) peers.push_back(std::make_unique<Peer>(program.address));
        std::this_thread::sleep_for(300ms);
        for (auto& peer : peers) refused += peer->receive(10ms).closed;
        EXPECT_EQ(refused > 0, c.refuses) << c.limit << ": " << refused;
        peers.clear();
        bool answered = false;
        for (const auto end = Clock::now() + 2s; !answered && Clock::now() < end;)
            answered = fetch(program.address, "/login_status/", "").status == 200;
        EXPECT_TRUE(answered) << c.limit;
        const std::string output = program.end();
        const std::string said = "vantrel-server: connections have come near the limit";
        const std::size_t warning = output.find(said);
        EXPECT_EQ(warning != std::string::npos, c.refuses) << c.limit << ": " << output;
        // At most once a minute; as it ends, a line of another form tells how many were left out.
        if (warning != std::string::npos) {
            EXPECT_EQ(output.find(said, warning + 1), std::string::npos) << output;
        }
    }
}

// Chat connections that nobody limits in all would take every open file and leave the game's requests none.
TEST_F(Front, KeepsRoomForRequestsWhenTheChatIsCrowded) {
    LimitedProgram program("ulimit -n 200", folder_ + "/limited");
    const int chatPort = fetch(program.address, "/login_status/", "").body["chat"]["host_port"];
    std::vector<Wire> silent;
    for (int count = 0; count < 160; ++count) {
        const std::string from = "127.0.1." + std::to_string(1 + count / 20);
        silent.push_back(Wire::to(chatPort, from.c_str()));
    }
    std::this_thread::sleep_for(300ms);
    int answered = 0;
    for (int request = 0; request < 10; ++request)
        answered += fetch(program.address, "/login_status/", "", "127.0.0.2").status == 200;
    EXPECT_EQ(answered, 10);
    const std::string output = program.end();
    const std::string said = "vantrel-server: chat connections";
    const std::size_t warning = output.find(said);
    EXPECT_NE(warning, std::string::npos) << output;
    EXPECT_EQ(output.find(said, warning + 1), std::string::npos) << output;
}

namespace {

std::string chatWord(std::size_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
std::string chatText(const std::string& value) { return chatWord(value.size()) + value; }
std::string chatFrame(int id, const std::string& fields) {
    return chatWord(fields.size() + 4) + chatWord(static_cast<std::size_t>(id)) + fields;
}

/// A player of the real program: an account, and the proof of his address that the chat asks for before a login.
struct LimitedPlayer {
    LimitedPlayer(const std::string& server, const char* from) : server(server), from(from) {
        const std::string name = "steady", password = "steady123";
        fetch(server, "/passport_publish/register.sa?user=" + name + "&password=" + password, {}, from);
        account = {name, server::kAccountSuffix, password,
                   fetch(server, "/passport_publish/login.sa?user=" + name + "&password=" + password, {}, from)
                       .body.value("md5", "")};
        id = fetch(server, gameQuery(account, "user.login"), {}, from).body["data"].value("spread_code", "");
        EXPECT_FALSE(id.empty());
    }

    bool isAnswered() const { return fetch(server, gameQuery(account, "attack.refresh"), {}, from).status == 200; }

    /// Whether the chat takes his login: a message after it is answered as one of a player who has logged in.
    bool logsInToTheChat(int chatPort) const {
        Wire wire = Wire::to(chatPort, from);
        wire.write(chatFrame(100, chatText(id) + chatText("steady") + chatText("") + chatText("")) +
                   chatFrame(101, '\1' + chatText("") + chatText("targetId")));
        const std::string length = wire.read(2);
        if (length.size() < 2) return false;
        const std::string rest =
            wire.read(static_cast<unsigned char>(length[0]) * 256 + static_cast<unsigned char>(length[1]) - 2);
        return rest.starts_with("\377\233") && rest.find("尚未进入聊天室") == std::string::npos;
    }

    std::string server;
    const char* from;
    server::Credentials account;
    std::string id;
};

}  // namespace

// Silent connections from many networks fill a port's half of the open files; a player of another network still finds
// a place on both ports, that of an oldest silent connection of the network that holds the most.
TEST_F(Front, MakesRoomOnBothPortsForAPlayerOfAnotherNetwork) {
    // Under 300 open files each port's half is 118.
    const struct {
        int httpNetworks, httpEach, chatNetworks, chatEach;
    } cases[] = {
        {10, 30, 0, 0},
        {0, 0, 10, 20},
        {40, 8, 40, 5},
    };
    for (const auto& c : cases) {
        const std::string name =
            testing::PrintToString(std::vector{c.httpNetworks, c.httpEach, c.chatNetworks, c.chatEach});
        LimitedProgram program("ulimit -n 300", folder_ + "/limited" + std::to_string(&c - cases));
        const LimitedPlayer player(program.address, "127.0.0.2");
        const int chatPort = fetch(program.address, "/login_status/", "").body["chat"]["host_port"];
        // Network X is 127.0.X.0/24, four addresses of it connecting in turn.
        const auto from = [](int network, int each) {
            return "127.0." + std::to_string(10 + network) + "." + std::to_string(1 + each % 4);
        };
        std::vector<std::unique_ptr<Peer>> http;
        std::vector<Wire> chat;
        for (int each = 0; each < std::max(c.httpEach, c.chatEach); ++each) {
            for (int network = 0; network < c.httpNetworks && each < c.httpEach; ++network)
                http.push_back(std::make_unique<Peer>(program.address, from(network, each).c_str()));
            for (int network = 0; network < c.chatNetworks && each < c.chatEach; ++network)
                chat.push_back(Wire::to(chatPort, from(100 + network, each).c_str()));
        }
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(player.isAnswered()) << name;
        EXPECT_TRUE(player.logsInToTheChat(chatPort)) << name;
        // The crowd still holds the half, less the place that the player's request took.
        const auto open = std::ranges::count_if(http, [](const auto& peer) { return !peer->isClosed(); });
        if (c.httpNetworks > 0) {
            EXPECT_NEAR(open, 117, 2) << name;
        }
        program.end();
    }
}

// A crowd of one network that pipelines game requests on every connection and reads none of the answers holds
// connections that wait for the game, answer or wait to be read; they give way to a player of another network all the
// same.
TEST_F(Front, ACrowdThatAsksAndReadsNothingGivesWayToAPlayerOfAnotherNetwork) {
    // Under 300 open files each port's half is 118.
    LimitedProgram program("ulimit -n 300", folder_ + "/limited");
    const LimitedPlayer player(program.address, "127.0.0.2");
    const std::string ask = "GET " + gameQuery(player.account, "config.get_config") + " HTTP/1.1\r\nHost: here\r\n\r\n";
    std::string asks;
    for (int each = 0; each < 100; ++each) asks += ask;
    std::vector<std::unique_ptr<Peer>> crowd;
    for (int each = 0; each < 160; ++each) {
        const std::string from = "127.0.20." + std::to_string(1 + each % 4);
        crowd.push_back(std::make_unique<Peer>(program.address, from.c_str()));
        crowd.back()->send(asks);
    }
    std::this_thread::sleep_for(500ms);
    int answered = 0;
    for (int request = 0; request < 10; ++request) answered += answersAnotherAddressWithin(program.address, 2s);
    EXPECT_EQ(answered, 10);
    EXPECT_TRUE(player.isAnswered());
    program.end();
}

namespace {

/// A listener of its own, with few open files, whose handler keeps each request as the front keeps a game request
/// waiting for its turn.
class HeldRequests {
public:
    explicit HeldRequests(int places)
        : openFiles_(2 * places, 0),
          budget_(10'000'000),
          listener_("127.0.0.1", 0, {}, budget_, openFiles_,
                    [this](server::HttpRequest, const server::ClientKey&, server::Respond respond,
                           const server::AwaitGame& awaitGame) {
                        server::HttpResponse busy{boost::beast::http::status::ok, 11};
                        busy.body() = "busy";
                        const std::lock_guard lock(lock_);
                        held_.push_back({std::move(respond), awaitGame(std::move(busy))});
                        arrived_.notify_all();
                    }) {}

    /// The listener waits for the answers still owed, which go with the requests.
    ~HeldRequests() {
        const std::lock_guard lock(lock_);
        held_.clear();
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(listener_.port()); }

    /// Whether so many requests have come within a few seconds.
    bool have(std::size_t count) {
        std::unique_lock lock(lock_);
        return arrived_.wait_for(lock, 5s, [&] { return held_.size() >= count; });
    }
    /// The game takes the request that came so many-th; whether it may run.
    bool take(std::size_t number) {
        const std::lock_guard lock(lock_);
        return held_.at(number).taken();
    }
    void answerAll() {
        const std::lock_guard lock(lock_);
        for (const auto& each : held_) each.respond(server::HttpResponse{boost::beast::http::status::ok, 11});
        held_.clear();
    }

private:
    struct Request {
        server::Respond respond;
        std::function<bool()> taken;
    };
    server::OpenFiles openFiles_;
    server::MemoryBudget budget_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<Request> held_;
    server::HttpListener listener_;
};

}  // namespace

// A request that waits for its turn gives way with its connection, which is told that the server is busy, and the
// game then does not run it; the request that the game runs keeps its place.
TEST(FrontConnection, ARequestWaitingForTheGameGivesWayButNotOneThatRuns) {
    HeldRequests front(3);
    Peer waiting(front.address(), "127.0.0.1");
    std::vector<std::unique_ptr<Peer>> running;
    for (const char* from : {"127.0.0.2", "127.0.0.3"})
        running.push_back(std::make_unique<Peer>(front.address(), from));
    const std::string request = "GET / HTTP/1.1\r\nHost: here\r\n\r\n";
    waiting.send(request);
    ASSERT_TRUE(front.have(1));
    for (std::size_t number = 0; number < running.size(); ++number) {
        running[number]->send(request);
        ASSERT_TRUE(front.have(number + 2));
        EXPECT_TRUE(front.take(number + 1));
    }

    // Of another network: the waiting request gives way, and is not run.
    Peer newcomer(front.address(), "127.0.9.9");
    const Received told = waiting.receive(2s);
    EXPECT_EQ(told.status(), 200);
    EXPECT_NE(told.text.find("\r\n\r\nbusy"), std::string::npos) << told.text;
    EXPECT_TRUE(told.closed);
    EXPECT_FALSE(front.take(0));
    // The network still holds the most, but what it holds runs.
    Peer refused(front.address(), "127.0.8.8");
    EXPECT_TRUE(refused.receive(2s).closed);

    front.answerAll();
    for (const auto& peer : running) {
        const Received answered = peer->receive(500ms);
        EXPECT_EQ(answered.status(), 200);
        EXPECT_EQ(answered.text.find("busy"), std::string::npos);
    }
}

// The program raises its own limit as it starts; a host that embeds the server keeps the one that it chose.
TEST_F(Front, LeavesTheOpenFileLimitOfAHostAsItIs) {
    rlimit chosen{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &chosen), 0);
    rlimit lowered = chosen;
    lowered.rlim_cur = std::min<rlim_t>(chosen.rlim_max - 1, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    server_.stop();
    EXPECT_TRUE(server_.start()) << server_.error();
    rlimit after{};
    getrlimit(RLIMIT_NOFILE, &after);
    setrlimit(RLIMIT_NOFILE, &chosen);
    EXPECT_EQ(after.rlim_cur, lowered.rlim_cur);
}

// With the disk full every request that writes fails, and one line for each would bury the rest of the log.
TEST_F(Front, LogsAFailureThatRepeatsOnceASecond) {
    // The limit on the size of a file stands in for a full disk once the database has grown past it.
    LimitedProgram program("ulimit -f 160", folder_ + "/full", "--accounts-per-hour 0");
    const auto start = Clock::now();
    int failed = 0;
    for (int count = 0; count < 40; ++count) {
        const HttpReply reply = fetch(program.address, "/passport_publish/fastLogon?game=vtl");
        failed += reply.body.value("hret", 0) != 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string output = program.end();
    int lines = 0;
    for (std::size_t at = output.find("a request failed"); at != std::string::npos;
         at = output.find("a request failed", at + 1))
        ++lines;
    EXPECT_GT(failed, 20) << output;
    EXPECT_GE(lines, 1) << output;
    EXPECT_LE(lines, 2 + static_cast<int>(seconds)) << seconds << " s: " << output;
    if (lines > 1) {
        EXPECT_NE(output.find("not logged"), std::string::npos) << output;
    }
}

// A limit on the size of a file fails a write as a full disk does. The signal that the system sends with that failure
// ends a program unless it is ignored, and it ended the whole server, with the request under way unanswered.
TEST_F(Front, AWritePastTheFileSizeLimitIsRefusedAndTheServerGoesOn) {
    LimitedProgram program("ulimit -Sf 160", folder_ + "/limited", "--accounts-per-hour 0");
    const auto newAccount = [&] { return fetch(program.address, "/passport_publish/fastLogon?game=vtl"); };
    const HttpReply first = newAccount();
    ASSERT_EQ(first.body.value("hret", -1), 0) << first.body;
    const std::string logIn = "/passport_publish/login.sa?user=" + first.body["passport"].get<std::string>() +
                              "&password=" + first.body["password"].get<std::string>();

    int refused = 0;
    for (int count = 0; count < 40 && refused < 3; ++count) {
        const HttpReply reply = newAccount();
        ASSERT_EQ(reply.status, 200) << "write " << count + 2 << " had no answer";
        if (reply.body.value("hret", -1) == 0) continue;
        ++refused;
        EXPECT_EQ(reply.body["detail"], "服务器繁忙，请稍后再试");
        const HttpReply read = fetch(program.address, logIn);
        EXPECT_EQ(read.body.value("hret", -1), 0) << read.body;
    }
    EXPECT_EQ(refused, 3);

    // With room again, writes are taken again.
    ASSERT_TRUE(program.liftFileSizeLimit());
    EXPECT_EQ(newAccount().body.value("hret", -1), 0);
    const std::string output = program.end();
    EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0) << program.status << ": " << output;
    EXPECT_NE(output.find("a request failed"), std::string::npos) << output;
}

// A line that the log cannot take, past that limit as on a full disk, is lost and the server goes on: it ended as it
// started, for want of room for the line that says a new world begins.
TEST_F(Front, ALogPastTheFileSizeLimitLosesItsLinesAndTheServerGoesOn) {
    const std::string data = folder_ + "/limited", log = folder_ + "/errors";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/server.db").flush();
    std::ofstream(log) << std::string(200 << 10, '-');
    LimitedProgram program("ulimit -Sf 160", data, "--accounts-per-hour 0", ">" + log);
    const HttpReply reply = fetch(program.address, "/passport_publish/fastLogon?game=vtl");
    ASSERT_EQ(reply.status, 200) << "no answer";
    EXPECT_EQ(reply.body.value("hret", -1), 0) << reply.body;
    program.end();
    EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0) << program.status;
    EXPECT_EQ(std::filesystem::file_size(log), 200u << 10);
}

namespace {

/// A front whose memory budget a few connections fill, and whose game a test can hold up.
template <std::size_t kBudget>
class FrontBudget : public ServerTest {
protected:
    static constexpr std::size_t budget = kBudget;
    FrontBudget() : FrontBudget(std::make_shared<HeldTurns>()) {}
    explicit FrontBudget(std::shared_ptr<HeldTurns> held)
        : ServerTest([held](server::Options& options) {
              options.memoryBudget = kBudget;
              // Far past what a loaded machine takes to bring a crowd in, one connection after another: none of these
              // tests is about the deadlines.
              options.httpDeadlines.header = options.httpDeadlines.body = options.httpDeadlines.answer =
                  std::chrono::minutes(2);
              options.clock = [held, clock = options.clock] {
                  held->pass();
                  return clock();
              };
          }),
          held_(std::move(held)) {}
    /// A test that ends early lets the game go on, so that the server can stop.
    ~FrontBudget() override { held_->letGo(); }

    /// Holds up the game with a request of the player's, from a network of its own, in its turn: whatever asks the game
    /// after it waits for its turn until the game is let go. The status of the player's answer, once it is.
    std::future<int> holdTheGame() {
        given("starter");
        // Once checked, the password is remembered, so that the request below takes its turn at once.
        call("attack.refresh");
        held_->hold();
        auto running = std::async(std::launch::async, [this] {
            return fetch(server_.address(), gameQuery(account_, "attack.refresh"), {}, "127.0.0.9").status;
        });
        EXPECT_TRUE(held_->awaitHeldOne());
        return running;
    }

    std::shared_ptr<HeldTurns> held_;
};
using FrontBodyBudget = FrontBudget<std::size_t{16} << 20>;
using FrontAnswerBudget = FrontBudget<std::size_t{256} << 10>;
/// Ten connections that each hold a read chunk fill it but for one chunk.
using FrontLingeringBudget = FrontBudget<10 * (server::MemoryBudget::kConnectionCost + (4 << 10)) + (4 << 10)>;

/// What this process holds in memory.
std::size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) << 10;
    }
    return 0;
}

}  // namespace

// Bodies that stop a byte short of their end would each hold the largest form until their deadline, however many
// came.
TEST_F(FrontBodyBudget, RefusesBodiesPastTheBudgetBeforeReadingThem) {
    [[maybe_unused]] const std::size_t before = residentBytes();
    const std::string header = postHeader(largestForm()), form = gameFormOfSize(largestForm());
    std::vector<std::unique_ptr<Peer>> holding;
    for (std::size_t count = 0; count < budget / largestForm(); ++count) {
        holding.push_back(std::make_unique<Peer>(server_.address()));
        EXPECT_TRUE(holding.back()->send(header + form.substr(0, form.size() - 1)));
    }
    ASSERT_TRUE(awaitTakenByServer(server_.address()));
    // From the address that holds them all; another address's body would take the place of one of them.
    Peer refused(server_.address());
    refused.send(header);
    const Received received = refused.receive(10s);
    EXPECT_EQ(received.status(), 503) << received.text;
    EXPECT_TRUE(received.closed);
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));
    // Those within the budget are still whole.
    holding.front()->send("a");
    EXPECT_EQ(holding.front()->receive().status(), 403);

    // Once they have gone, so has their memory, and room for more.
    holding.clear();
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    // The sanitizers' allocators keep what is freed for themselves.
    bool returned = false;
    for (const auto end = Clock::now() + 5s; !returned && Clock::now() < end; std::this_thread::sleep_for(100ms))
        returned = residentBytes() < before + budget / 4;
    EXPECT_TRUE(returned) << (residentBytes() >> 20) << " MB, " << (before >> 20) << " MB before";
#endif
    Peer later(server_.address());
    later.send(header + form);
    EXPECT_EQ(later.receive().status(), 403);
}

// A crowd from a few addresses that fills the budget takes only its own share of it: a body from an address that holds
// nothing is still read, the largest that a form may be, and the oldest body of an address that holds the most gives
// way to it. The crowd's connections count too, so one body fewer than the budget holds of the largest fills it.
TEST_F(FrontBodyBudget, KeepsRoomForABodyFromAnotherAddress) {
    const std::string header = postHeader(largestForm()), form = gameFormOfSize(largestForm());
    const char* const crowd[] = {"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"};
    std::vector<std::unique_ptr<Peer>> holding;
    // One after another as the server takes them: its threads may read connections that have all come at once in
    // any order.
    for (std::size_t count = 0; count < (budget / largestForm()) - 1; ++count) {
        holding.push_back(std::make_unique<Peer>(server_.address(), crowd[count % std::size(crowd)]));
        EXPECT_TRUE(holding.back()->send(header + form.substr(0, form.size() - 1)));
        ASSERT_TRUE(awaitTakenByServer(server_.address()));
    }
    // The crowd's own addresses have their share already.
    Peer more(server_.address(), crowd[0]);
    more.send(header);
    EXPECT_EQ(more.receive(10s).status(), 503);

    Peer player(server_.address(), "127.0.0.9");
    player.send(header + form);
    EXPECT_EQ(player.receive(10s).status(), 403);
    std::vector<std::size_t> refused;
    for (const auto end = Clock::now() + 10s; refused.empty() && Clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        for (std::size_t each = 0; each < holding.size(); ++each) {
            if (holding[each]->isClosed()) refused.push_back(each);
        }
    }
    ASSERT_EQ(refused.size(), 1u);
    // The first of its address to come.
    EXPECT_LT(refused.front(), std::size(crowd));
    const Received told = holding[refused.front()]->receive(10s);
    EXPECT_EQ(told.status(), 503) << told.text;
    // The others are still whole.
    holding.back()->send("a");
    EXPECT_EQ(holding.back()->receive().status(), 403);
}

namespace {

/// Peers that ask for the config again and again on one connection each and read none of it, so that their answers
/// come to fill the budget: the system takes a megabyte or two of answers for each connection before the server has
/// to hold any.
class UnreadCrowd {
public:
    UnreadCrowd(std::string server, const server::Credentials& account)
        : server_(std::move(server)),
          ask_("GET " + gameQuery(account, "config.get_config") + " HTTP/1.1\r\nHost: here\r\n\r\n") {}

    /// The size of one answer, as a peer that reads it takes it.
    std::size_t answerSize() const {
        Peer reading(server_);
        reading.send(ask_.substr(0, ask_.size() - 2) + "Connection: close\r\n\r\n");
        return reading.receive().text.size();
    }

    void add(int count, const char* from = "127.0.0.1") {
        std::string asks;
        for (int each = 0; each < kAsked; ++each) asks += ask_;
        for (int each = 0; each < count; ++each) {
            peers.push_back(std::make_unique<Peer>(server_, from, 4096));
            peers.back()->send(asks);
        }
    }

    std::size_t stillOpen() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(peers, [](const auto& peer) { return !peer->isClosed(); }));
    }
    /// Waits until no more than that many are open, or two minutes have passed: the server's threads write several
    /// megabytes of answers before the budget is full, which a loaded machine may take far longer than any pause for.
    std::size_t awaitOpen(std::size_t most) const {
        for (const auto end = Clock::now() + 2min; stillOpen() > most && Clock::now() < end;)
            std::this_thread::sleep_for(50ms);
        return stillOpen();
    }

    std::vector<std::unique_ptr<Peer>> peers;

private:
    static constexpr int kAsked = 80;
    std::string server_, ask_;
};

}  // namespace

// Peers that ask for large answers and never read them would hold them until the answer deadline, however many came.
TEST_F(FrontAnswerBudget, DropsTheAnswersHeldTheLongestPastTheBudget) {
    const server::Credentials account = given("new");
    UnreadCrowd unread(server_.address(), account);
    const std::size_t answerSize = unread.answerSize();
    ASSERT_GT(answerSize, 32u << 10);

    unread.add(7);
    EXPECT_LE(unread.awaitOpen(budget / answerSize) * answerSize, budget);

    // One more that holds its answer past the budget: those that have held theirs longer go for it. It comes from
    // another address of their network, as one from their own address would find its share taken.
    const std::size_t before = unread.stillOpen();
    unread.add(1, "127.0.0.3");
    unread.awaitOpen(before);
    EXPECT_FALSE(unread.peers.back()->isClosed());
    EXPECT_LE(unread.stillOpen() * answerSize, budget);
    EXPECT_TRUE(answersAnotherAddressWithin(server_.address(), 2s));
    EXPECT_EQ(fetch(server_.address(), gameQuery(account, "config.get_config"), {}, "127.0.0.2").status, 200);
}

// Bodies and answers share the budget: a form from another network takes the place of the answers that a crowd leaves
// unread, one after another, rather than being refused while they fill it.
TEST_F(FrontAnswerBudget, TakesAFormFromAnotherNetworkWhileUnreadAnswersFillTheBudget) {
    UnreadCrowd unread(server_.address(), given("new"));
    const std::size_t answerSize = unread.answerSize();
    unread.add(7);
    ASSERT_LE(unread.awaitOpen(budget / answerSize), budget / answerSize);
    ASSERT_GT(unread.stillOpen(), 0u);
    for (int each = 0; each < 5; ++each) {
        Peer player(server_.address(), "127.0.1.1");
        player.send(formOfSize(60 << 10));
        EXPECT_EQ(player.receive(5s).status(), 403) << each;
    }
}

// A body's room in the budget stays taken until the game has run its request: handed to the game, it is still held
// while the request waits for its turn, and a crowd whose requests wait there cannot take that room again.
TEST_F(FrontAnswerBudget, ABodyKeepsItsRoomWhileItsRequestWaitsForTheGame) {
    auto first = holdTheGame();
    // Waits for its turn behind the request that the game is running.
    Peer waiting(server_.address(), "127.0.1.1");
    waiting.send(formOfSize(budget * 3 / 5));
    ASSERT_TRUE(awaitTakenByServer(server_.address()));
    EXPECT_FALSE(waiting.isClosed());
    Peer more(server_.address(), "127.0.1.1");
    more.send(formOfSize(budget * 3 / 5));
    EXPECT_EQ(more.receive(10s).status(), 503);

    held_->letGo();
    EXPECT_EQ(waiting.receive().status(), 403);
    first.get();
    // Once answered, it has given its room back.
    Peer later(server_.address(), "127.0.1.1");
    later.send(formOfSize(budget * 3 / 5));
    EXPECT_EQ(later.receive().status(), 403);
}

// What connections hold while their header arrives counts in the budget: a crowd of unfinished headers from one
// network holds no more than the budget, and a newcomer from another network takes the place of its oldest.
TEST_F(FrontAnswerBudget, UnfinishedHeadersGiveWayToAnotherNetwork) {
    std::string unfinished = "POST /login_status/ HTTP/1.1\r\nHost: here\r\nContent-Length: 0\r\n";
    for (int line = 0; line < 80; ++line)
        unfinished += "X-Padding-" + std::to_string(line) + ": " + std::string(130, 'a') + "\r\n";
    std::vector<std::unique_ptr<Peer>> crowd;
    // One after another as the server takes them, so that the first to come is the first that it has read.
    for (int count = 0; count < 2 * static_cast<int>(budget / unfinished.size()); ++count) {
        crowd.push_back(std::make_unique<Peer>(server_.address(), "127.0.3.1"));
        crowd.back()->send(unfinished);
        ASSERT_TRUE(awaitTakenByServer(server_.address()));
    }
    const auto open = [&] {
        return static_cast<std::size_t>(
            std::ranges::count_if(crowd, [](const auto& peer) { return !peer->isClosed(); }));
    };
    // Those refused are closed once their refusals are written.
    for (const auto end = Clock::now() + 10s; open() * unfinished.size() > budget && Clock::now() < end;)
        std::this_thread::sleep_for(10ms);
    const std::size_t openBefore = open();
    EXPECT_LE(openBefore * unfinished.size(), budget);
    ASSERT_FALSE(crowd.front()->isClosed());

    Peer newcomer(server_.address(), "127.0.4.1");
    newcomer.send(unfinished + "Connection: close\r\n\r\n");
    EXPECT_EQ(newcomer.receive(10s).status(), 200);
    // The first of the crowd to come, and as few as the newcomer needed. The giver is closed on a thread of its own,
    // which may come to it after the newcomer's answer.
    for (const auto end = Clock::now() + 10s; !crowd.front()->isClosed() && Clock::now() < end;)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(crowd.front()->isClosed());
    EXPECT_GE(open(), openBefore - 2);
}

// A crowd's requests that wait for the game's turn give way in the memory as they do among the open files: the one that
// has waited the longest is answered busy, in its own reply form, and closed without running, and another network's
// form is read in its place rather than refused.
TEST_F(FrontBodyBudget, RequestsWaitingForTheGameGiveWayToAnotherNetworksForm) {
    auto first = holdTheGame();
    std::vector<std::unique_ptr<Peer>> queued;
    const std::string form = formOfSize(largestForm());
    for (std::size_t count = 0; count < budget / largestForm() - 1; ++count) {
        const std::string from = "127.0.1." + std::to_string(1 + count % 4);
        queued.push_back(std::make_unique<Peer>(server_.address(), from.c_str()));
        EXPECT_TRUE(queued.back()->send(form));
        ASSERT_TRUE(awaitTakenByServer(server_.address()));
    }
    Peer player(server_.address(), "127.0.2.1");
    EXPECT_TRUE(player.send(form));
    ASSERT_TRUE(awaitTakenByServer(server_.address()));
    std::vector<std::size_t> gaveWay;
    for (const auto end = Clock::now() + 10s; gaveWay.empty() && Clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        for (std::size_t each = 0; each < queued.size(); ++each) {
            if (queued[each]->isClosed()) gaveWay.push_back(each);
        }
    }
    ASSERT_EQ(gaveWay.size(), 1u);
    const Received told = queued[gaveWay.front()]->receive(5s);
    EXPECT_EQ(told.status(), 200) << told.text;
    EXPECT_NE(told.text.find("服务器繁忙"), std::string::npos) << told.text;
    EXPECT_FALSE(player.isClosed());

    held_->letGo();
    EXPECT_EQ(player.receive().status(), 403);
    EXPECT_EQ(first.get(), 200);
}

// Connections lingering after their last answer give way in the memory to another network's newcomer: what they read
// is dropped, and their answers are written.
TEST_F(FrontLingeringBudget, LingeringConnectionsGiveWayToAnotherNetwork) {
    const std::string request =
        "POST /login_status/ HTTP/1.1\r\nHost: here\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    std::vector<std::unique_ptr<Peer>> lingering;
    for (int count = 0; count < 10; ++count) {
        const std::string from = "127.0.5." + std::to_string(1 + count % 4);
        lingering.push_back(std::make_unique<Peer>(server_.address(), from.c_str()));
        lingering.back()->send(request);
    }
    // Each has its answer, and the server reads on until the peer closes, which none of them does.
    for (const auto& peer : lingering) EXPECT_EQ(peer->receive(2s).status(), 200);
    Peer newcomer(server_.address(), "127.0.6.1");
    newcomer.send(request);
    EXPECT_EQ(newcomer.receive(2s).status(), 200);
}

// A body is counted by what it holds: its string grows as its bytes come, as a crowd's promised bodies would otherwise
// hold their whole length at once, but never past the length that its header declares, which is the room that the
// budget takes for it.
TEST(FrontConnection, ABodyHoldsNoMoreThanItsDeclaredLength) {
    for (const std::size_t length :
         {std::size_t{552'960}, std::size_t{100'001}, std::size_t{4096}, server::kLargestBody}) {
        boost::beast::http::request_parser<server::ArrivingBody> parser;
        parser.body_limit(server::kLargestBody);
        const std::string header =
            "POST / HTTP/1.1\r\nHost: here\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
        boost::beast::error_code error;
        EXPECT_EQ(parser.put(boost::asio::buffer(header), error), header.size());
        // As the connection reads it, 4 KB at a time.
        const std::string read(4096, 'a');
        for (std::size_t fed = 0; fed < length && !error; fed += read.size())
            parser.put(boost::asio::buffer(read.data(), std::min(read.size(), length - fed)), error);
        EXPECT_FALSE(error) << length << ": " << error.message();
        EXPECT_TRUE(parser.is_done()) << length;
        EXPECT_EQ(parser.get().body().size(), length);
        EXPECT_EQ(parser.get().body().capacity(), length);
    }
}

// A refusal that comes while the interim answer still waits for the peer, as when a body from another address takes
// this one's room, follows that answer rather than closing the connection without a word.
TEST(FrontConnection, ABodyRefusedWhileItsContinueIsOnItsWayReadsItsRefusal) {
    namespace asio = boost::asio;
    using asio::ip::tcp;
    server::MemoryBudget budget(1'500'000);
    server::OpenFiles openFiles;
    server::PendingAnswers pending;
    const server::HttpDeadlines deadlines;
    const server::HttpHandler handler = [](server::HttpRequest, const server::ClientKey&, server::Respond respond,
                                           const server::AwaitGame&) {
        respond(server::HttpResponse{boost::beast::http::status::forbidden, 11});
    };
    asio::io_context loop;
    const auto work = asio::make_work_guard(loop);
    tcp::acceptor acceptor(loop, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Peer peer("127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "127.0.0.1", 2048);
    tcp::socket socket(asio::make_strand(loop));
    acceptor.accept(socket);

    // The peer reads nothing yet, and the kernel holds no more for it: the interim answer has to wait.
    const int sendBuffer = 4096;
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    socket.non_blocking(true);
    const std::string filler(4096, 'f');
    std::size_t filled = 0;
    // What the peer's kernel acknowledges leaves room again, until its window is closed.
    for (std::size_t before = 1; filled != before; std::this_thread::sleep_for(50ms)) {
        before = filled;
        for (ssize_t sent; (sent = ::send(socket.native_handle(), filler.data(), filler.size(), MSG_NOSIGNAL)) > 0;)
            filled += sent;
    }

    const auto strand = socket.get_executor();
    const server::ClientKey client = server::ClientKey::of("127.0.0.1");
    auto connection =
        std::make_shared<server::HttpConnection>(std::move(socket), client, deadlines, handler, pending, budget);
    ASSERT_TRUE(connection->admit(openFiles, 64));
    asio::post(strand, [connection] { connection->start(); });
    connection.reset();
    std::thread running([&] { loop.run(); });
    peer.send("POST /game_api/ HTTP/1.1\r\nHost: here\r\nExpect: 100-continue\r\nContent-Length: 1000000\r\n\r\n");
    // Once the connection has taken room for the body and begun its interim answer.
    std::this_thread::sleep_for(300ms);
    const auto other = budget.open(server::ClientKey::of("127.0.0.9"), {});
    ASSERT_TRUE(other);
    EXPECT_TRUE(budget.setState(*other, server::ConnectionState::kReadingBody) && budget.holdRequest(*other, 600'000));
    // The refusal reaches the connection before the peer reads.
    std::this_thread::sleep_for(100ms);

    const Received received = peer.receive(3s);
    loop.stop();
    running.join();
    ASSERT_GE(received.text.size(), filled) << received.text.size();
    EXPECT_EQ(received.text.substr(filled, 25), "HTTP/1.1 100 Continue\r\n\r\n");
    EXPECT_EQ(received.status(), 503);
    EXPECT_TRUE(received.closed);
}

// A connection may give way between its admission on the accepting thread and its start on its strand: the memory to
// a newcomer that another thread makes room for, its place to the next connection that the port accepts. It is told
// before it starts, and then it starts as a closed connection: it reads nothing, and gives back all that it held.
TEST(FrontConnection, AConnectionThatGaveWayBeforeItStartedEndsCleanly) {
    namespace asio = boost::asio;
    using asio::ip::tcp;
    using server::ClientKey;
    using Port = server::OpenFiles::Port;
    struct Case {
        const char* name;
        /// Takes what the connection holds while it has not started; gives back all that it took.
        std::function<std::function<void()>(server::MemoryBudget&, server::OpenFiles&)> takeItsRoom;
    };
    // Another address of its network holds as much, and cannot give way: a newcomer takes from the connection.
    const Case cases[] = {
        {"its memory",
         [](server::MemoryBudget& budget, server::OpenFiles&) -> std::function<void()> {
             const auto other = budget.open(ClientKey::of("127.0.0.2"), {});
             EXPECT_TRUE(other && budget.setState(*other, server::ConnectionState::kReadingBody) &&
                         budget.setState(*other, server::ConnectionState::kWithGame));
             const auto newcomer = budget.open(ClientKey::of("127.0.9.9"), {});
             EXPECT_TRUE(newcomer);
             return [&budget, other, newcomer] {
                 for (const auto& held : {other, newcomer})
                     if (held) budget.close(*held);
             };
         }},
        {"its place",
         [](server::MemoryBudget&, server::OpenFiles& openFiles) -> std::function<void()> {
             auto other = openFiles.admit(Port::kHttp, ClientKey::of("127.0.0.2"));
             other->setState(server::ConnectionState::kWithGame);
             auto newcomer = openFiles.admit(Port::kHttp, ClientKey::of("127.0.9.9"));
             EXPECT_TRUE(newcomer);
             return [other, newcomer]() mutable { other = newcomer = nullptr; };
         }},
    };
    for (const Case& c : cases) {
        // Room for two connections in both.
        server::MemoryBudget budget(2 * server::MemoryBudget::kConnectionCost);
        server::OpenFiles openFiles(4, 0);
        server::PendingAnswers pending;
        const server::HttpDeadlines deadlines;
        const server::HttpHandler handler = [](server::HttpRequest, const ClientKey&, server::Respond respond,
                                               const server::AwaitGame&) {
            respond(server::HttpResponse{boost::beast::http::status::ok, 11});
        };
        asio::io_context loop;
        tcp::acceptor acceptor(loop, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        Peer peer("127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "127.0.0.1");
        tcp::socket socket(asio::make_strand(loop));
        acceptor.accept(socket);
        const auto strand = socket.get_executor();
        auto connection = std::make_shared<server::HttpConnection>(
            std::move(socket), server::ClientKey::of("127.0.0.1"), deadlines, handler, pending, budget);
        ASSERT_TRUE(connection->admit(openFiles, 64)) << c.name;
        const std::function<void()> letGo = c.takeItsRoom(budget, openFiles);
        asio::post(strand, [connection] { connection->start(); });
        connection.reset();
        peer.send("GET /game_api/ HTTP/1.1\r\nHost: here\r\n\r\n");
        std::thread running([&] { loop.run(); });

        const Received received = peer.receive(5s);
        running.join();
        EXPECT_EQ(received.status(), 0) << c.name;
        EXPECT_TRUE(received.closed) << c.name;
        letGo();
        // What it held is free again.
        const auto memory = budget.open(ClientKey::of("127.0.0.1"), {});
        EXPECT_TRUE(memory) << c.name;
        if (memory) budget.close(*memory);
        EXPECT_EQ(openFiles.used(Port::kHttp), 0U) << c.name;
    }
}

// The memory may give way on another thread while the accepting thread has yet to finish the connection's admission,
// here as a place of another network gives way to it among the open files and is told so. The connection is told on
// its strand at once, and ends as it starts, touching nothing that its admission is still setting.
TEST(FrontConnection, AConnectionThatGivesWayWhileItIsAdmittedEndsAsItStarts) {
    namespace asio = boost::asio;
    using asio::ip::tcp;
    using server::ClientKey;
    using Port = server::OpenFiles::Port;
    server::MemoryBudget budget(2 * server::MemoryBudget::kConnectionCost);
    // Another address of its network holds as much, and cannot give way.
    const auto other = budget.open(ClientKey::of("127.0.0.2"), {});
    ASSERT_TRUE(other && budget.setState(*other, server::ConnectionState::kReadingBody) &&
                budget.setState(*other, server::ConnectionState::kWithGame));
    std::optional<server::MemoryBudget::Connection> newcomer;
    // Both places of the port are another network's, and one of them gives way to the connection.
    server::OpenFiles openFiles(4, 0);
    const auto takeItsMemory = [&](server::ConnectionState) {
        newcomer = budget.open(ClientKey::of("127.0.9.9"), {});
        // Long enough for the strand to hear of it before the admission ends.
        std::this_thread::sleep_for(100ms);
    };
    std::vector<std::shared_ptr<server::OpenFiles::Place>> crowd;
    for (const char* from : {"127.0.8.1", "127.0.8.2"})
        crowd.push_back(openFiles.admit(Port::kHttp, ClientKey::of(from), takeItsMemory));
    server::PendingAnswers pending;
    const server::HttpDeadlines deadlines;
    const server::HttpHandler handler = [](server::HttpRequest, const ClientKey&, server::Respond respond,
                                           const server::AwaitGame&) {
        respond(server::HttpResponse{boost::beast::http::status::ok, 11});
    };
    asio::io_context loop;
    tcp::acceptor acceptor(loop, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Peer peer("127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "127.0.0.1");
    tcp::socket socket(asio::make_strand(loop));
    acceptor.accept(socket);
    const auto strand = socket.get_executor();
    auto work = asio::make_work_guard(loop);
    std::thread running([&] { loop.run(); });
    auto connection = std::make_shared<server::HttpConnection>(std::move(socket), server::ClientKey::of("127.0.0.1"),
                                                               deadlines, handler, pending, budget);
    ASSERT_TRUE(connection->admit(openFiles, 64));
    ASSERT_TRUE(newcomer);
    asio::post(strand, [connection] { connection->start(); });
    connection.reset();
    peer.send("GET /game_api/ HTTP/1.1\r\nHost: here\r\n\r\n");
    const Received received = peer.receive(5s);
    work.reset();
    running.join();
    EXPECT_EQ(received.status(), 0);
    EXPECT_TRUE(received.closed);
    crowd.clear();
    EXPECT_EQ(openFiles.used(Port::kHttp), 0U);
    budget.close(*newcomer);
    budget.close(*other);
    const auto memory = budget.open(ClientKey::of("127.0.0.1"), {});
    EXPECT_TRUE(memory);
}

// Whatever a crowd's connections were doing when they ended, from every network at once and giving way to each other
// for memory and for open files, the budget and the open files are whole again afterwards: nothing is kept after its
// connection.
TEST(FrontConnection, TheBudgetIsWholeAgainOnceEveryKindOfCrowdHasGone) {
    namespace asio = boost::asio;
    namespace http = boost::beast::http;
    using asio::ip::tcp;
    constexpr std::size_t kBudget = 2'000'000;
    server::MemoryBudget budget(kBudget);
    // Fewer places for the port than the crowd has connections.
    server::OpenFiles openFiles(server::kOpenFilesKeptFree + 2 * 200);
    server::PendingAnswers pending;
    server::HttpDeadlines deadlines;
    deadlines.idle = 20s;
    std::mutex heldLock;
    std::vector<server::Respond> held;
    // Once the test has answered those held, a request that the server reads only then, as a busy machine may, is
    // answered at once: held for good, its answer would stay owed, and the loop would never be let go.
    bool isLetGo = false;
    const server::HttpHandler handler = [&](server::HttpRequest request, const server::ClientKey&,
                                            server::Respond respond, const server::AwaitGame&) {
        if (request.target() == "/held") {
            const std::lock_guard lock(heldLock);
            if (!isLetGo) {
                held.push_back(std::move(respond));
                return;
            }
        }
        server::HttpResponse response{http::status::ok, 11};
        response.body() = std::string(request.target() == "/large" ? 300'000 : 10, 'a');
        respond(std::move(response));
    };
    asio::io_context loop;
    auto work = asio::make_work_guard(loop);
    tcp::acceptor acceptor(asio::make_strand(loop), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::function<void()> accept = [&] {
        acceptor.async_accept(asio::make_strand(loop), [&](boost::system::error_code error, tcp::socket socket) {
            if (error) return;
            const auto strand = socket.get_executor();
            const auto client = server::ClientKey::of(socket.remote_endpoint().address());
            auto connection = std::make_shared<server::HttpConnection>(std::move(socket), client, deadlines, handler,
                                                                       pending, budget);
            if (connection->admit(openFiles, 64)) asio::post(strand, [connection] { connection->start(); });
            accept();
        });
    };
    accept();
    std::vector<std::thread> threads;
    for (int each = 0; each < 3; ++each) threads.emplace_back([&] { loop.run(); });
    const std::string address = "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());

    const std::string longHeader = "GET / HTTP/1.1\r\nHost: here\r\nX-Long: " + std::string(6000, 'x');
    const std::string kinds[] = {
        "",
        longHeader,
        "POST / HTTP/1.1\r\nHost: here\r\nContent-Length: 90000\r\n\r\n" + std::string(40'000, 'b'),
        "POST / HTTP/1.1\r\nHost: here\r\nTransfer-Encoding: chunked\r\n\r\n4000\r\n" + std::string(0x4000, 'c') +
            "\r\n4000\r\n" + std::string(100, 'c'),
        "POST / HTTP/1.1\r\nHost: here\r\nExpect: 100-continue\r\nContent-Length: 60000\r\n\r\n",
        "GET /held HTTP/1.1\r\nHost: here\r\n\r\n",
        "GET /large HTTP/1.1\r\nHost: here\r\n\r\n",
        "GET /small HTTP/1.1\r\nHost: here\r\n\r\n",
        "GET /small HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\nand more after it",
        "NOT A REQUEST\r\n\r\n",
    };
    std::vector<std::unique_ptr<Peer>> crowd;
    for (int round = 0; round < 6; ++round) {
        for (int network = 1; network <= 4; ++network) {
            for (const std::string& opening : kinds) {
                const std::string from = "127.0." + std::to_string(network) + "." + std::to_string(1 + round % 3);
                crowd.push_back(std::make_unique<Peer>(address, from.c_str(), 2048));
                crowd.back()->send(opening);
            }
        }
    }
    // Long enough for every one of them to have been taken and to have given way where it must.
    std::this_thread::sleep_for(500ms);
    crowd.clear();
    {
        const std::lock_guard lock(heldLock);
        isLetGo = true;
        for (const server::Respond& respond : held) respond(server::HttpResponse{http::status::ok, 11});
        held.clear();
    }

    bool whole = false;
    for (const auto end = Clock::now() + 30s; !whole && Clock::now() < end; std::this_thread::sleep_for(50ms)) {
        const auto probe = budget.open(server::ClientKey::of("127.0.9.9"), {});
        whole = probe && budget.setState(*probe, server::ConnectionState::kReadingBody) &&
                budget.holdRequest(*probe, kBudget - server::MemoryBudget::kConnectionCost);
        if (probe) budget.close(*probe);
        whole = whole && openFiles.used(server::OpenFiles::Port::kHttp) == 0;
    }
    work.reset();
    asio::post(acceptor.get_executor(), [&] { acceptor.close(); });
    pending.awaitNone();
    loop.stop();
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(whole);
}

// The memory is the newcomer's last check: while it refuses him, nobody among the open files gives way for him.
TEST(FrontConnection, NobodyGivesWayForANewcomerWhomTheMemoryRefuses) {
    boost::asio::io_context loop;
    server::OpenFiles openFiles(4, 0);  // two places, both the crowd's
    server::MemoryBudget budget(server::MemoryBudget::kConnectionCost);
    server::PendingAnswers pending;
    const server::HttpDeadlines deadlines;
    const server::HttpHandler handler;
    int closed = 0;
    std::vector<std::shared_ptr<server::OpenFiles::Place>> crowd;
    for (int each = 0; each < 2; ++each) {
        crowd.push_back(openFiles.admit(server::OpenFiles::Port::kHttp, server::ClientKey::of("127.0.5.1"),
                                        [&](server::ConnectionState) { ++closed; }));
    }
    // Another address of the newcomer's network holds all of the memory.
    const auto memory = budget.open(server::ClientKey::of("127.0.6.2"), {});
    ASSERT_TRUE(memory);
    const auto newcomer = std::make_shared<server::HttpConnection>(
        boost::asio::ip::tcp::socket(loop), server::ClientKey::of("127.0.6.1"), deadlines, handler, pending, budget);
    EXPECT_FALSE(newcomer->admit(openFiles, 64));
    EXPECT_EQ(closed, 0);
    budget.close(*memory);
    EXPECT_TRUE(newcomer->admit(openFiles, 64));
    EXPECT_EQ(closed, 1);
}

// A connection whose place among the open files has gone to a newcomer just as its whole request came is let finish
// that request, since its answer is owed; but it no longer counts, so it ends after that answer rather than stay open
// for more.
TEST(FrontConnection, AConnectionWhosePlaceWentWhileItsRequestCameEndsAfterItsAnswer) {
    namespace asio = boost::asio;
    namespace http = boost::beast::http;
    using asio::ip::tcp;
    server::MemoryBudget budget(1'000'000);
    server::OpenFiles openFiles(4, 0);
    server::PendingAnswers pending;
    const server::HttpDeadlines deadlines;
    std::promise<server::Respond> asked;
    const server::HttpHandler handler = [&](server::HttpRequest, const server::ClientKey&, server::Respond respond,
                                            const server::AwaitGame&) { asked.set_value(std::move(respond)); };
    asio::io_context loop;
    auto work = asio::make_work_guard(loop);
    tcp::acceptor acceptor(loop, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Peer peer("127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "127.0.0.1");
    tcp::socket socket(asio::make_strand(loop));
    acceptor.accept(socket);
    const auto strand = socket.get_executor();
    const server::ClientKey client = server::ClientKey::of("127.0.0.1");
    auto connection =
        std::make_shared<server::HttpConnection>(std::move(socket), client, deadlines, handler, pending, budget);
    ASSERT_TRUE(connection->admit(openFiles, 64));
    // Its network holds the port's other place too, which may not give way.
    const auto other = openFiles.admit(server::OpenFiles::Port::kHttp, client);
    other->setState(server::ConnectionState::kWithGame);
    asio::post(strand, [connection] { connection->start(); });
    connection.reset();
    std::vector<std::thread> threads;
    for (int each = 0; each < 2; ++each) threads.emplace_back([&] { loop.run(); });

    // The whole request reaches the connection's strand before it is told that its place has gone.
    std::promise<void> busy;
    std::promise<void> going;
    asio::post(strand, [&] {
        busy.set_value();
        going.get_future().wait();
    });
    busy.get_future().wait();
    peer.send("GET /game_api/ HTTP/1.1\r\nHost: here\r\n\r\n");
    std::this_thread::sleep_for(200ms);
    const auto newcomer = openFiles.admit(server::OpenFiles::Port::kHttp, server::ClientKey::of("127.0.9.9"));
    EXPECT_TRUE(newcomer);
    going.set_value();

    auto answer = asked.get_future();
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    answer.get()(server::HttpResponse{http::status::ok, 11});
    const Received received = peer.receive(2s);
    EXPECT_EQ(received.status(), 200);
    EXPECT_TRUE(received.closed);
    work.reset();
    pending.awaitNone();
    loop.stop();
    for (std::thread& thread : threads) thread.join();
}
