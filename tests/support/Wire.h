#pragma once

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

/// The test's own end of a TCP connection on the loopback, or a port that waits for one. Nothing blocks for good.
class Wire {
public:
    static Wire listening(int backlog = 256) {
        Wire wire(socket(AF_INET, SOCK_STREAM, 0));
        const sockaddr_in address = loopback(0);
        bind(wire.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(wire.socket_, backlog);
        return wire;
    }
    /// From another address of the loopback if need be, as from another machine. From an IPv6 address it goes to ::1,
    /// and the address need not be the machine's own where a local route sends its network to the loopback.
    static Wire to(int port, const char* from = "127.0.0.1") {
        sockaddr_in6 source6{.sin6_family = AF_INET6};
        if (inet_pton(AF_INET6, from, &source6.sin6_addr) == 1) {
            Wire wire(socket(AF_INET6, SOCK_STREAM, 0));
            const int yes = 1;
            setsockopt(wire.socket_, IPPROTO_IPV6, IPV6_FREEBIND, &yes, sizeof yes);
            bind(wire.socket_, reinterpret_cast<const sockaddr*>(&source6), sizeof source6);
            const sockaddr_in6 address{
                .sin6_family = AF_INET6, .sin6_port = htons(port), .sin6_addr = in6addr_loopback};
            connect(wire.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            return wire;
        }
        Wire wire(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in source{AF_INET, 0, {}};
        inet_pton(AF_INET, from, &source.sin_addr);
        bind(wire.socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source);
        const sockaddr_in address = loopback(port);
        connect(wire.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return wire;
    }

    Wire(Wire&& other) : socket_(other.socket_) { other.socket_ = -1; }
    ~Wire() { hangUp(); }

    int port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }
    Wire accept() { return Wire(isReadable() ? ::accept(socket_, nullptr, nullptr) : -1); }

    void write(const std::string& bytes) { send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Fewer if the connection ends or stays silent.
    std::string read(size_t count) {
        std::string bytes(count, '\0');
        size_t got = 0;
        for (ssize_t now; got < count && isReadable() && (now = recv(socket_, &bytes[got], count - got, 0)) > 0;)
            got += now;
        bytes.resize(got);
        return bytes;
    }
    /// What the kernel holds for reading now, without waiting.
    int unread() const { return queued(SIOCINQ); }
    /// Whether all that was written reaches the other side's kernel.
    bool isDelivered() const {
        for (int waited = 0; waited < kPatienceMs; ++waited, usleep(1000)) {
            if (queued(SIOCOUTQ) == 0) return true;
        }
        return false;
    }
    /// Whether the other side ends the connection before it sends anything more.
    bool ends() {
        char byte;
        return isReadable() && recv(socket_, &byte, 1, 0) <= 0;
    }
    /// Whether the other side has ended the connection by now, without waiting; what it sent before is read.
    bool hasEnded() {
        char bytes[4096];
        for (ssize_t got; (got = recv(socket_, bytes, sizeof bytes, MSG_DONTWAIT)) != 0;) {
            if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        }
        return true;
    }

    void hangUp() {
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
    }
    /// With a reset in place of an orderly close.
    void vanish() {
        const linger atOnce{1, 0};
        setsockopt(socket_, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
        hangUp();
    }

private:
    static constexpr int kPatienceMs = 10000;

    explicit Wire(int socket) : socket_(socket) {}

    static sockaddr_in loopback(int port) { return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}}; }
    int queued(unsigned long request) const {
        int count = 0;
        return ioctl(socket_, request, &count) == 0 ? count : -1;
    }
    bool isReadable() const {
        pollfd wanted{socket_, POLLIN};
        return socket_ >= 0 && poll(&wanted, 1, kPatienceMs) == 1;
    }

    int socket_;
};
