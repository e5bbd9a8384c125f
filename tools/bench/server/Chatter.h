#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

#include "Traffic.h"

// A chat client as the game's is, for the cases that time whispers beside their loads.

inline constexpr auto kBetweenMessages = std::chrono::milliseconds(50);
/// A little slower than the chat's pace for one player's whispers, 5 a second, so that none is refused.
inline constexpr auto kBetweenWhispers = std::chrono::milliseconds(250);
inline constexpr auto kPatienceForFrames = std::chrono::seconds(5);
inline constexpr int kLogIn = 100, kSay = 101, kAnswer = -101, kMessage = -102;
inline constexpr char kClan = 2, kWhisper = 3;
/// A request or whisper that took longer is counted as one that waited.
inline constexpr double kSlowMilliseconds = 1000;

inline std::string word(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
inline std::string text(const std::string& value) { return word(static_cast<int>(value.size())) + value; }
inline std::string frame(int id, const std::string& fields) {
    return word(static_cast<int>(fields.size()) + 4) + word(id) + fields;
}
inline std::string whisper(const std::string& words, const std::string& target) {
    return frame(kSay, kWhisper + text(words) + text(target));
}
inline std::string clanPost(const std::string& words) { return frame(kSay, kClan + text(words) + text("")); }

/// A blocking socket from that address to the server's port on 127.0.0.1, without delay, whose every wait ends after 5
/// s; -1 if it is not taken.
inline int connectFrom(const std::string& from, int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // The port is chosen at connect(), for the pair of addresses, so that one address can open many thousands.
    setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in server = source;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    const timeval patience{.tv_sec = 5, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

/// A player with an account, a game request that proves their address, and a chat connection that has logged in.
class Chatter {
public:
    /// From an IPv4 or an IPv6 address, to the server's chat on the loopback of the same family; a receive buffer
    /// other than 0 is given to the socket before it connects, as a slow reader keeps it small.
    Chatter(const std::string& server, int chatPort, const std::string& from, int receiveBuffer = 0)
        : Chatter(chatPort, from, playerId(server, from), receiveBuffer) {}
    /// The chat's login alone, for a player whose game has proved its address already. Throws if it is unanswered.
    Chatter(int chatPort, const std::string& from, std::string playerId, int receiveBuffer = 0)
        : id(std::move(playerId)) {
        const bool isIpv6 = from.find(':') != std::string::npos;
        sockaddr_in6 source6{
            .sin6_family = AF_INET6, .sin6_port = 0, .sin6_flowinfo = 0, .sin6_addr = {}, .sin6_scope_id = 0};
        sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        isIpv6 ? inet_pton(AF_INET6, from.c_str(), &source6.sin6_addr)
               : inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in6 chat6 = source6;
        chat6.sin6_port = htons(chatPort);
        inet_pton(AF_INET6, "::1", &chat6.sin6_addr);
        sockaddr_in chat = source;
        chat.sin_port = htons(chatPort);
        inet_pton(AF_INET, "127.0.0.1", &chat.sin_addr);
        const auto* bound =
            isIpv6 ? reinterpret_cast<const sockaddr*>(&source6) : reinterpret_cast<const sockaddr*>(&source);
        const auto* target =
            isIpv6 ? reinterpret_cast<const sockaddr*>(&chat6) : reinterpret_cast<const sockaddr*>(&chat);
        const socklen_t size = isIpv6 ? sizeof source6 : sizeof source;
        socket_ = socket(isIpv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // An IPv6 network routed to the loopback is local, but its addresses are on no interface.
        if (isIpv6) setsockopt(socket_, IPPROTO_IPV6, IPV6_FREEBIND, &yes, sizeof yes);
        if (receiveBuffer > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (bind(socket_, bound, size) != 0 || connect(socket_, target, size) != 0) {
            close(socket_);
            throw std::runtime_error("a chatter cannot connect");
        }
        // The answer to a message before any other shows that the login has been dealt with.
        send(frame(kLogIn, text(id) + text("bench") + text("") + text("")) + whisper("", "nobody"));
        while (next() && id_ != kAnswer) {
        }
        if (id_ != kAnswer) {
            close(socket_);
            throw std::runtime_error("a chatter's login is unanswered");
        }
    }
    ~Chatter() { close(socket_); }
    Chatter(const Chatter&) = delete;
    Chatter& operator=(const Chatter&) = delete;

    void send(const std::string& bytes) const { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Reads the next whole frame; false if none came in time.
    bool next() {
        std::string length = read(2);
        if (length.size() < 2) return false;
        const int size = static_cast<unsigned char>(length[0]) * 256 + static_cast<unsigned char>(length[1]);
        frame_ = read(size - 2);
        if (static_cast<int>(frame_.size()) != size - 2 || frame_.size() < 2) return false;
        id_ = static_cast<std::int16_t>(static_cast<unsigned char>(frame_[0]) * 256 +
                                        static_cast<unsigned char>(frame_[1]));
        return true;
    }
    /// The id of the frame read last.
    int frameId() const { return id_; }
    /// The frame read last, from its id on.
    const std::string& lastFrame() const { return frame_; }
    /// Reads at most so many bytes of what has come, without waiting.
    void readSome(std::size_t count) const {
        std::string bytes(count, '\0');
        recv(socket_, bytes.data(), count, MSG_DONTWAIT);
    }
    /// Whether the server has ended the connection, whatever it still has to read.
    bool isClosedByServer() const {
        pollfd ended{.fd = socket_, .events = POLLRDHUP, .revents = 0};
        return poll(&ended, 1, 0) == 1 && (ended.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }
    /// Throws away whatever has come, without waiting for more.
    void skipArrived() const {
        char buffer[65536];
        while (recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    }

    std::string id;

private:
    std::string read(std::size_t count) const {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        const auto end = Clock::now() + kPatienceForFrames;
        while (got < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd readable{.fd = socket_, .events = POLLIN, .revents = 0};
            if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) != 1) break;
            const ssize_t now = recv(socket_, bytes.data() + got, count - got, 0);
            if (now <= 0) break;
            got += now;
        }
        bytes.resize(got);
        return bytes;
    }

    /// A new account's player, whose game request proves the address.
    static std::string playerId(const std::string& server, const std::string& from) {
        const Route route(server, from);
        const Account account = quickAccount(route);
        const std::optional<Json> login = fetch(route, gameTarget(account, "user.login"));
        if (!login) throw std::runtime_error("a chatter's login is unanswered");
        return (*login)["data"].value("spread_code", "");
    }

    int socket_ = -1;
    int id_ = 0;
    std::string frame_;
};

inline constexpr char kPing[] = "ping";

/// Messages from one that the other hears, one at a time, each timed from sending to its arrival; the message's text
/// is the ping.
inline Latencies messagesBetween(Chatter& from, Chatter& to, Clock::time_point end, std::size_t& lost,
                                 const std::string& message) {
    Latencies arrivals;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        from.send(message);
        bool arrived = false;
        // Not a notice of someone's login, which comes on the same frame.
        while (!arrived && to.next())
            arrived = to.frameId() == kMessage && to.lastFrame().find(kPing) != std::string::npos;
        arrived ? arrivals.add(millisecondsSince(start)) : void(++lost);
        while (from.next() && from.frameId() != kAnswer) {
        }
        std::this_thread::sleep_for(kBetweenWhispers);
    }
    return arrivals;
}

/// Whispers from one to the other, one at a time, each timed from sending to its arrival.
inline Latencies whispersBetween(Chatter& from, Chatter& to, Clock::time_point end, std::size_t& lost) {
    return messagesBetween(from, to, end, lost, whisper(kPing, to.id));
}

/// One chat login of a player whose game has proved its address, timed from connecting to its answer.
inline void timeChatLogin(int chatPort, const std::string& from, const std::string& playerId, Latencies& logins,
                          std::size_t& lost) {
    const auto start = Clock::now();
    try {
        const Chatter again(chatPort, from, playerId);
        logins.add(millisecondsSince(start));
    } catch (const std::exception&) {
        ++lost;
    }
}

inline Latencies heartbeatsUntil(const Route& route, const Account& account, Clock::time_point end, std::size_t& lost) {
    Latencies answered;
    while (Clock::now() < end) {
        const auto milliseconds = timedCall(route, account, "attack.refresh");
        milliseconds ? answered.add(*milliseconds) : void(++lost);
        std::this_thread::sleep_for(kBetweenMessages);
    }
    return answered;
}

inline void addFigures(Json& line, const std::string& prefix, const Latencies& latencies, std::size_t lost) {
    line[prefix + "_p50_ms"] = rounded(latencies.percentile(50));
    line[prefix + "_p90_ms"] = rounded(latencies.percentile(90));
    line[prefix + "_max_ms"] = rounded(latencies.slowest());
    line[prefix + "_waited_1s"] = latencies.countAtLeast(kSlowMilliseconds) + lost;
}
